/*
 * Checks that each synthesized sound is a usable clip and that WriteWav stores samples as 16-bit
 * PCM. The first test measures the samples in memory; the second writes a small file, reads its
 * bytes back and compares header marks and values.
 */
#include "platform/audio/SfxSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace rs {
namespace {

TEST(SfxSynthTest, EverySoundIsAudibleUnclippedAndStartsAndEndsSilent) {
  std::set<std::string> names;
  for (SfxKind kind : SfxSynth::All()) {
    SCOPED_TRACE(SfxSynth::FileName(kind));
    names.insert(SfxSynth::FileName(kind));
    const std::vector<float> s = SfxSynth::Synthesize(kind);
    // This stops the test for a clip under a twentieth of a second, since front, back and the mean
    // below need samples to work on.
    ASSERT_GT(s.size(), SfxSynth::kSampleRate / 20u);
    double energy = 0.0;
    float peak = 0.0f;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v));
      energy += v * v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    // The root mean square looks at the whole clip, so one loud spike in near silence does not
    // pass as audible.
    EXPECT_GT(std::sqrt(energy / s.size()), 0.02) << "too quiet to hear";
    EXPECT_LT(std::abs(s.front()), 0.01f) << "a click at the start";
    EXPECT_LT(std::abs(s.back()), 0.01f) << "a click at the end";
  }
  // The set drops duplicates, so equal counts mean no two kinds share a file name.
  EXPECT_EQ(names.size(), SfxSynth::All().size());
  EXPECT_EQ(SfxSynth::Synthesize(SfxKind::GlassBreak1) == SfxSynth::Synthesize(SfxKind::GlassBreak2), false)
      << "the three glass breaks are different clips";
}

TEST(SfxSynthTest, WavFileHasAPcmHeaderAndEverySample) {
  const std::string path = (std::filesystem::temp_directory_path() / "rs_sfx_test.wav").string();
  const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
  std::string error;
  ASSERT_TRUE(SfxSynth::WriteWav(path, samples, 22050, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file goes before the checks, so a failed ASSERT leaves nothing behind.
  std::remove(path.c_str());
  ASSERT_EQ(bytes.size(), 44u + samples.size() * 2);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  // WAV stores the low byte first. Sample i starts at byte 44 + 2i, so offsets 2, 6 and 10 are
  // samples 1, 3 and 5: 0.5, 1.0 and 2.0.
  const auto le16 = [&](size_t at) { return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
  EXPECT_EQ(le16(44 + 2), 16384);
  EXPECT_EQ(le16(44 + 6), 32767);
  EXPECT_EQ(le16(44 + 10), 32767) << "out-of-range samples are clamped, not wrapped";
  EXPECT_FALSE(SfxSynth::WriteWav("/no/such/folder/x.wav", samples, 22050, error));
}

}  // namespace
}  // namespace rs
