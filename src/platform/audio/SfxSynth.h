#pragma once
#include <string>
#include <vector>

namespace rs {

/// The game's sound effects, one per sound event (three for the glass break).
enum class SfxKind {
  CoinHit, StackItemPickedUp, Jump, WallHit, ChestHit, EndHit,
  GlassBreak1, GlassBreak2, GlassBreak3, PlayerLost, SpeedBoost, LavaHit
};

/// Makes the game's sound effects from oscillators, noise and envelopes, so the clips in
/// content/audio are our own (the rollstack-sfx tool writes them). Same kind, same samples.
class SfxSynth {
 public:
  static constexpr int kSampleRate = 44100;
  static const std::vector<SfxKind>& All();
  /// The clip's file name in content/audio ("coin_hit.wav").
  static const char* FileName(SfxKind kind);
  /// Mono samples in [-1, 1] at kSampleRate, faded in and out so they start and end silent.
  static std::vector<float> Synthesize(SfxKind kind);
  /// Writes 16-bit mono PCM WAV. False and `error` when the file cannot be written.
  static bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
                       std::string& error);
};

}  // namespace rs
