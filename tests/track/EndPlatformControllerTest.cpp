/*
 * Steps a hand-built end platform through starting, stopping, frozen time and a shortened effect
 * list, comparing the active flags of four confetti objects after each stage. A second group loads
 * the level templates from the content folder and checks the end platform in each.
 */
#include "support/GameFixture.h"
#include "support/TweenFixture.h"

#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "track/EndPlatformController.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace rs::test {
namespace {

// Frames of 0.25 s line up with the quarter-second confetti steps.
class EndPlatformControllerTest : public TweenFixture {
 protected:
  EndPlatformControllerTest() {
    SceneObject& root = Make("EndPlatform");
    platform_ = root.AddComponent<EndPlatformController>();
    for (size_t i = 0; i < confetti_.size(); ++i) {
      confetti_[i] = engine_.GetScene().CreateObject("confetti", &root);
      platform_->confettis.push_back(confetti_[i]);
    }
    // One frame passes before the test body, so the tests start from a platform that has already
    // been through its first frame.
    Frame();
  }

  std::array<bool, 4> Shown() const {
    std::array<bool, 4> shown{};
    for (size_t i = 0; i < confetti_.size(); ++i) shown[i] = confetti_[i]->ActiveSelf();
    return shown;
  }

  EndPlatformController* platform_ = nullptr;
  std::array<SceneObject*, 4> confetti_{};
};

using Flags = std::array<bool, 4>;

TEST_F(EndPlatformControllerTest, ConfettiIsOffUntilStartedThenAppearsAQuarterSecondApart) {
  EXPECT_EQ(Shown(), (Flags{false, false, false, false}));
  // The first effect shows within the call itself, before another frame runs; the others follow at
  // 0.25, 0.5 and 0.75 s.
  platform_->StartConfetti();
  EXPECT_EQ(Shown(), (Flags{true, false, false, false}));
  Frame();
  EXPECT_EQ(Shown(), (Flags{true, true, false, false}));
  Frame();
  EXPECT_EQ(Shown(), (Flags{true, true, true, false}));
  Frame();
  EXPECT_EQ(Shown(), (Flags{true, true, true, true}));
  platform_->StopConfetti();
  EXPECT_EQ(Shown(), (Flags{false, false, false, false}));
}

TEST_F(EndPlatformControllerTest, ConfettiKeepsAppearingWhileTheGameIsFrozen) {
  Time::SetTimeScale(0.0f);
  platform_->StartConfetti();
  // Three frames of 0.25 s make 0.75 s, just enough for the fourth effect, so the delays must run
  // on unscaled time.
  Frames(3);
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(Shown(), (Flags{true, true, true, true}));
}

TEST_F(EndPlatformControllerTest, EarlyStopIsNotUndoneByTheConfettiStillWaiting) {
  platform_->StartConfetti();
  Frame();
  platform_->StopConfetti();
  // At the stop two effects were showing and two were due at 0.5 and 0.75 s; four more frames run
  // well past both.
  Frames(4);
  EXPECT_EQ(Shown(), (Flags{false, false, false, false}));
}

TEST_F(EndPlatformControllerTest, PlatformWithFewerEffectsShowsThoseItHas) {
  // Only the platform's list shrinks: the last two objects still exist, and Shown() still reports
  // them as off.
  platform_->confettis.resize(2);
  platform_->StartConfetti();
  Frames(4);
  EXPECT_EQ(Shown(), (Flags{true, true, false, false}));
}

// Every shipped level ends on one end platform that can take the ball and celebrate it.
using ShippedLevelsTest = GameFixture;

TEST_F(ShippedLevelsTest, EveryLevelEndsOnAnEndPlatformWithARestingPointAndFourConfettiEffects) {
  const char* env = std::getenv("ROLLSTACK_CONTENT");
  // Without the variable the path is relative to the working directory.
  const std::filesystem::path root = env != nullptr ? env : "content";
  int levels = 0;
  // Each entry in the folder is taken for a level, so a file that does not load as a template
  // fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(root / "levels")) {
    const std::string spec = "levels/" + entry.path().filename().string();
    std::string error;
    const Template* level = library_.LoadTemplate(spec, error);
    ASSERT_NE(level, nullptr) << error;
    ++levels;
    std::vector<EndPlatformController*> platforms;
    level->Root().GetComponentsInChildren<EndPlatformController>(platforms, true);
    // Must hold before platforms[0] is read; a level with none or two stops the test here.
    ASSERT_EQ(platforms.size(), 1u) << spec;
    const EndPlatformController& platform = *platforms[0];
    EXPECT_TRUE(platform.endPoint) << spec;
    ASSERT_EQ(platform.confettis.size(), 4u) << spec;
    for (const Ref<SceneObject>& confetti : platform.confettis) EXPECT_TRUE(confetti) << spec;
  }
  // An empty folder would skip the loop and pass without checking anything.
  EXPECT_GT(levels, 0);
}

}  // namespace
}  // namespace rs::test
