#include "meta/AlertJumperController.h"
#include "meta/ButtonPulseController.h"
#include "meta/SlideImageController.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TweenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rs::test {
namespace {

class WidgetsTest : public TweenFixture {
 protected:
  static constexpr double kStep = 0.05;

  ~WidgetsTest() override { Time::SetTimeScale(1.0f); }

  RectTransform& MakeRect(const char* name, const Vec2& at) {
    RectTransform* rect = Make(name).AddComponent<RectTransform>();
    rect->SetAnchoredPosition(at);
    return *rect;
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5), kStep); }
};

TEST_F(WidgetsTest, PulseBeatsOnRealTimeAndAStopSnapsBackAtOnce) {
  SceneObject& button = Make("button");
  auto* pulse = button.AddComponent<ButtonPulseController>();
  Run(kStep);
  Time::SetTimeScale(0.0f);  // a panel froze the game: the pulse goes on
  pulse->InitPulse();
  Run(0.6);
  EXPECT_NEAR(button.LocalScale().x, 1.4f, 0.02f) << "the top of the first beat";
  Run(0.3);
  ASSERT_GT(button.LocalScale().x, 1.05f);
  pulse->StopPulse();
  ExpectVecNear(button.LocalScale(), Vec3{1.0f, 1.0f, 1.0f});
  Run(1.0);
  ExpectVecNear(button.LocalScale(), Vec3{1.0f, 1.0f, 1.0f});
}

TEST_F(WidgetsTest, TwoStartsInARowLeaveOneCycleThatRepeats) {
  SceneObject& once = Make("once");
  SceneObject& twice = Make("twice");
  auto* single = once.AddComponent<ButtonPulseController>();
  auto* doubled = twice.AddComponent<ButtonPulseController>();
  Run(kStep);
  single->InitPulse();
  doubled->InitPulse();
  doubled->InitPulse();
  // Over two and a half cycles (2.4 s each) both buttons stay in step.
  for (int i = 0; i < 120; ++i) {
    Run(kStep);
    ASSERT_NEAR(twice.LocalScale().x, once.LocalScale().x, 1e-5f) << "at step " << i;
  }
  Run(1.8);  // near 7.8 s: the top of the first beat of the fourth cycle, chained by the third
  EXPECT_GT(once.LocalScale().x, 1.25f);
}

TEST_F(WidgetsTest, HandSlidesAtTheGamesTimeScale) {
  RectTransform& left = MakeRect("left", Vec2{-300.0f, 0.0f});
  RectTransform& right = MakeRect("right", Vec2{300.0f, 0.0f});
  SceneObject& handObject = Make("hand");
  RectTransform* hand = handObject.AddComponent<RectTransform>();
  Image* picture = handObject.AddComponent<Image>();
  auto* slide = Make("hint").AddComponent<SlideImageController>();
  slide->HandImage = picture;
  slide->HandLeftPosition = &left;
  slide->HandRightPosition = &right;
  slide->moveDuration = 1.0f;
  slide->moveEase = Ease::Linear;
  Frame(0.0);
  EXPECT_FLOAT_EQ(hand->AnchoredPosition().x, -300.0f);

  struct Case {
    float timeScale;
    double seconds;
    float expectedX;
  };
  // Each case continues from the one before it.
  for (const Case& c : {Case{2.0f, 0.25, 0.0f}, Case{0.0f, 1.0, 0.0f}, Case{2.0f, 0.25, 300.0f},
                        Case{1.0f, 0.5, 0.0f}}) {
    Time::SetTimeScale(c.timeScale);
    Run(c.seconds);
    EXPECT_NEAR(hand->AnchoredPosition().x, c.expectedX, 1.0f) << "time scale " << c.timeScale;
  }
}

TEST_F(WidgetsTest, BadgeJumpsEveryThreeSecondsAndComesBackToRest) {
  RectTransform& badge = MakeRect("badge", Vec2{40.0f, 10.0f});
  badge.Owner().AddComponent<AlertJumperController>();
  Time::SetTimeScale(0.0f);  // it jumps on real time
  // The highest point over each window of real time: rest for 2 s, a jump for 1 s, again.
  const auto highest = [&](double seconds) {
    float top = badge.AnchoredPosition().y;
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
      Run(kStep);
      top = std::max(top, badge.AnchoredPosition().y);
      EXPECT_FLOAT_EQ(badge.AnchoredPosition().x, 40.0f);
    }
    return top;
  };
  // Windows with a margin of a frame or two around each jump, which starts when a frame ends.
  for (const double rest : {1.8, 1.6}) {
    EXPECT_NEAR(highest(rest), 10.0f, 1e-3f) << "a jump waits 2 s";
    EXPECT_GT(highest(1.4), 20.0f);
    EXPECT_NEAR(badge.AnchoredPosition().y, 10.0f, 1e-3f) << "back at rest after the jump";
  }
}

}  // namespace
}  // namespace rs::test
