/*
 * Changes pitch by reading the input faster or slower and blending neighbouring frames. Quantize
 * limits how many distinct pitches exist, so that callers can cache the results.
 */
#include "platform/audio/PitchResampler.h"

#include <algorithm>
#include <cmath>

namespace rs {

float PitchResampler::Quantize(float pitch) {
  return std::clamp(std::round(pitch / kPitchStep) * kPitchStep, 0.05f, 20.0f);
}

void PitchResampler::Resample(const int16_t* in, size_t frames, int channels, float pitch,
                              std::vector<int16_t>& out) {
  out.clear();
  if (frames == 0 || channels <= 0) return;
  pitch = std::clamp(pitch, 0.05f, 20.0f);
  // At pitch 2, 1000 frames become 500; at 0.5 they become 2000.
  const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(std::llround(static_cast<double>(frames) / pitch)));
  out.resize(outFrames * static_cast<size_t>(channels));
  for (size_t i = 0; i < outFrames; ++i) {
    const double source = static_cast<double>(i) * pitch;
    const size_t a = std::min(static_cast<size_t>(source), frames - 1);
    // Past the last frame both neighbours are that frame, so its value is held instead of reading
    // beyond the input.
    const size_t b = std::min(a + 1, frames - 1);
    const double t = source - static_cast<double>(a);
    for (int c = 0; c < channels; ++c) {
      const double va = in[a * channels + c];
      const double vb = in[b * channels + c];
      // At pitch 0.5, output frame 1 reads position 0.5, so samples 100 and 200 give 150.
      out[i * channels + c] = static_cast<int16_t>(std::lround(va + (vb - va) * t));
    }
  }
}

}  // namespace rs
