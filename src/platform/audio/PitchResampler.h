#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rs {

/// SDL_mixer plays chunks at one rate, so a pitch is made by resampling: a pitch of 2 plays twice
/// as fast and an octave higher, 0.5 half as fast and an octave lower.
class PitchResampler {
 public:
  /// Resamples interleaved 16-bit frames of `channels` channels by linear interpolation into
  /// `out` (frames / pitch frames long, at least one when the input has any). Pitch is clamped to
  /// [0.05, 20].
  static void Resample(const int16_t* in, size_t frames, int channels, float pitch, std::vector<int16_t>& out);
  /// Pitches within this distance share one resampled copy.
  static constexpr float kPitchStep = 0.01f;
  /// The pitch a request is served with, rounded to kPitchStep.
  static float Quantize(float pitch);
};

}  // namespace rs
