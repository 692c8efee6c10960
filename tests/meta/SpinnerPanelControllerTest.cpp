#include "meta/SpinnerPanelController.h"
#include "platform/ui/Image.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace rs::test {
namespace {

class SpinnerPanelTest : public GameFixture {
 protected:
  SpinnerPanelController& Spinner() {
    return *Find("GameManager").GetComponent<GameManager>()->spinnerPanel.Get();
  }
};

TEST_F(SpinnerPanelTest, CoversStartUpAndSpinsWhateverTheTimeScale) {
  Publisher().SetStartDelay(10.0);  // the SDK stays busy: the overlay stays up
  ASSERT_TRUE(Load("scenes/main.json"));
  ASSERT_TRUE(Game().spinnerPanel);
  EXPECT_TRUE(Spinner().Owner().ActiveInHierarchy());
  Frames(1);
  EXPECT_TRUE(Game().UIOpen);  // the first showing marks a panel as open
  SceneObject& picture = Spinner().spinner->Owner();
  const float before = picture.LocalEulerAngles().z;
  Time::SetTimeScale(0.0f);
  Frames(10);
  EXPECT_NEAR(math::DeltaAngle(before, picture.LocalEulerAngles().z), 10 * Spinner().spinnerRotationSpeed, 1e-3f);
  Time::SetTimeScale(Game().defaultTimeScale);
}

TEST_F(SpinnerPanelTest, HidingClearsTheOpenPanelAndRestoresTimeWhenItStoppedIt) {
  Publisher().SetStartDelay(10.0);
  ASSERT_TRUE(Load("scenes/main.json"));
  Spinner().stopTime = true;
  Spinner().Owner().SetActive(false);
  Game().UIOpen = true;  // set by something else: hiding clears it all the same
  Spinner().Owner().SetActive(true);
  Frames(1);
  EXPECT_TRUE(Game().UIOpen);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Game().HideSpinnerPanel();
  EXPECT_FALSE(Game().UIOpen);
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
}

}  // namespace
}  // namespace rs::test
