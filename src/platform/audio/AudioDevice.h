#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace rs {

class AudioClip;

struct AudioDeviceDef {
  /// Samples per second of the mix.
  int frequency = 44100;
  /// 1 mono, 2 stereo.
  int channels = 2;
  /// How many sounds can play at once; a play beyond that is dropped.
  int voices = 32;
  /// Frames per audio buffer (latency against robustness).
  int bufferFrames = 1024;
  /// Opens no device at all (headless runs): every play is silent.
  bool silent = false;
};

/// The sound output (SDL2_mixer). When there is no audio device (headless, CI, no sound card)
/// that is not an error: the device is silent, plays do nothing and the log says so once. Clips
/// are decoded on first play and each pitch's resampled copy is made once and kept, so playing
/// allocates nothing once a sound has been heard at that pitch. One device at a time, created and
/// used on the main thread; it is the Current() one while it lives.
class AudioDevice {
 public:
  explicit AudioDevice(const AudioDeviceDef& def = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The live device, or nullptr when none was made (sources are then silent too).
  static AudioDevice* Current();

  bool IsSilent() const { return silent_; }
  /// Why the device is silent ("" when it is not).
  const std::string& SilentReason() const { return silentReason_; }

  /// Plays the clip once at `volume` (0 to 1) and `pitch` (1 = as recorded). Returns the voice
  /// it plays on, or -1 when it does not play (silent device, undecodable clip, all voices busy).
  int Play(const AudioClip& clip, float volume, float pitch);
  /// Stops the voice if it still plays `clip` (a voice may have been reused since).
  void Stop(int voice, const AudioClip& clip);
  bool IsPlaying(int voice, const AudioClip& clip) const;

 private:
  struct Variant;
  struct Decoded;

  Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
  Decoded* DecodedFor(const AudioClip& clip);

  AudioDeviceDef def_;
  bool silent_ = true;
  bool sdlStarted_ = false;
  std::string silentReason_;
  std::unordered_map<const AudioClip*, std::unique_ptr<Decoded>> decoded_;
  std::vector<Mix_Chunk*> voiceChunks_;
};

}  // namespace rs
