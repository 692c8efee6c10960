/*
 * Checks that audio turns to silence when no device opens, that sources obey stop, hiding and
 * mute, that clips resolve by name, and that resampling gives the right length and values. Tests
 * that need a mixer choose SDL's dummy driver before they build the AudioDevice, and skip if it
 * comes up silent. Sources are not handed a device by the tests, which keep theirs alive around
 * the Engine the sources live in.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PitchResampler.h"
#include "platform/core/AllocationCounter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rs {
namespace {

// Sets an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, because the pointer from getenv need not survive the
    // change.
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, not left as an empty string; hadOld_
    // tells the two cases apart.
    if (hadOld_) setenv(name_, old_.c_str(), 1); else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as the string literals used
  // here do.
  const char* name_;
  std::string old_;
  bool hadOld_ = false;
};

const AudioClip* Clip(const char* name) {
  const AudioClip* clip = nullptr;
  std::string error;
  EXPECT_TRUE(AudioClip::Resolve(name, clip, error)) << error;
  return clip;
}

TEST(AudioDeviceTest, NoDeviceMeansSilenceNotFailure) {
  struct Case {
    const char* what;
    bool headless;
    const char* driver;
  };
  for (const Case& c : {Case{"headless", true, "dummy"}, Case{"no such driver", false, "no-such-driver"}}) {
    SCOPED_TRACE(c.what);
    ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    // The variable has to be set by now, since SDL reads SDL_AUDIODRIVER when audio is started.
    AudioDevice device(AudioDeviceDef{.silent = c.headless});
    EXPECT_TRUE(device.IsSilent());
    EXPECT_FALSE(device.SilentReason().empty());
    // A silent device answers -1, while a play that gets through gives 0 or more, as the
    // allocation test below expects.
    EXPECT_EQ(device.Play(*Clip("coin_hit"), 1.0f, 1.0f), -1);

    Engine engine;
    auto* source = engine.GetScene().CreateObject("Sound")->AddComponent<AudioSource>();
    source->SetClip(Clip("coin_hit"));
    source->Play();
    source->PlayOneShot(source->Clip());
    EXPECT_FALSE(source->IsPlaying());
  }
}

TEST(AudioDeviceTest, SourcesPlayOnARealMixerAndStop) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioDevice device;
  if (device.IsSilent()) GTEST_SKIP() << "no dummy audio driver: " << device.SilentReason();
  Engine engine;
  SceneObject* object = engine.GetScene().CreateObject("Sound");
  auto* source = object->AddComponent<AudioSource>();
  source->SetClip(Clip("end_hit"));
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  object->SetActive(false);
  EXPECT_FALSE(source->IsPlaying()) << "hiding a source stops its sound";
  source->mute = true;
  // The object is shown again before playing, so the refusal can only come from the mute and not
  // from a hidden object.
  object->SetActive(true);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioDeviceTest, PitchedPlaysAllocateOnlyTheFirstTime) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioDevice device;
  if (device.IsSilent()) GTEST_SKIP() << device.SilentReason();
  const AudioClip& clip = *Clip("coin_hit");
  // These first plays may allocate; counting starts after them.
  for (float pitch : {1.0f, 1.3f, 0.7f}) EXPECT_GE(device.Play(clip, 1.0f, pitch), 0);
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 5; ++i) {
    // 1.301 has not been played before, yet it must not allocate either, so it has to be served
    // from what the first three pitches left behind.
    for (float pitch : {1.0f, 1.3f, 0.7f, 1.301f}) device.Play(clip, 0.5f, pitch);
  }
  EXPECT_EQ(AllocationCounter::Count(), before);
}

TEST(AudioClipTest, MissingClipSaysWhereItLooked) {
  const AudioClip* clip = nullptr;
  std::string error;
  EXPECT_FALSE(AudioClip::Resolve("no_such_sound", clip, error));
  EXPECT_NE(error.find("no_such_sound.wav"), std::string::npos) << error;
  EXPECT_NE(error.find("audio"), std::string::npos) << error;
  // The ending is optional: coin_hit and coin_hit.wav both resolve.
  EXPECT_TRUE(AudioClip::Resolve("coin_hit.wav", clip, error));
}

TEST(PitchResamplerTest, LengthAndValuesFollowThePitch) {
  const std::vector<int16_t> stereo{0, 100, 1000, 1100, 2000, 2100, 3000, 3100};  // 4 frames
  std::vector<int16_t> out;
  PitchResampler::Resample(stereo.data(), 4, 2, 0.5f, out);
  ASSERT_EQ(out.size(), 16u) << "half the pitch, twice the frames";
  // Output frame 1 reads source position 1 x 0.5 = 0.5, midway between frames 0 and 1: 0 and 1000
  // give 500 on the left, 100 and 1100 give 600 on the right.
  EXPECT_EQ(out[2], 500) << "in-between frames are interpolated";
  EXPECT_EQ(out[3], 600);
  EXPECT_EQ(out[4], 1000);
  PitchResampler::Resample(stereo.data(), 4, 2, 2.0f, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2], 2000) << "double pitch skips every other frame";
  PitchResampler::Resample(stereo.data(), 4, 2, 0.0f, out);
  // The lowest pitch works out as 0.05: 4 / 0.05 = 80 frames, or 160 samples in stereo.
  EXPECT_EQ(out.size(), 4u * 20u * 2u) << "a pitch of 0 is clamped, never a division by zero";
  // The vector still holds those 160 samples, so empty input must clear it and not just write
  // nothing.
  PitchResampler::Resample(stereo.data(), 0, 2, 1.0f, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace rs
