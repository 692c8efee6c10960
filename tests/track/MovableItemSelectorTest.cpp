#include "track/MovableItemSelector.h"

#include "level/LevelController.h"
#include "platform/scene/Template.h"
#include "player/PlayerController.h"
#include "support/GameFixture.h"
#include "support/TweenFixture.h"
#include "track/MovableItemController.h"

#include <cmath>

namespace rs::test {
namespace {

// A level whose track has a gap spanned by a swing bridge that starts crosswise: the ball only
// gets across when the player turns the bridge into line.
class MovableItemSelectorTest : public GameFixture {
 protected:
  void BootBridgeLevel() {
    if (!Load()) return;
    std::string error;
    const Template* level = library_.LoadTemplate("tests/levels/movable_level.json", error);
    ASSERT_NE(level, nullptr) << error;
    Game().levels = {TemplateRef{level}};
    Frames(1);
    ASSERT_TRUE(Game().IsSdkReady());
    selector_ = Find("GameManager").GetComponent<MovableItemSelector>();
    ASSERT_NE(selector_, nullptr);
    SceneObject* bridge = Game().currentLevel->Owner().FindChild("track/02_bridge");
    ASSERT_NE(bridge, nullptr);
    bridge_ = bridge->GetComponent<MovableItemController>();
    ASSERT_NE(bridge_, nullptr);
  }

  void PressAt(float heightFraction) {
    const Vec2 at{kScreenWidth * 0.5f, kScreenHeight * heightFraction};
    input_.PointerDown(at);
    Frames(1);
    input_.PointerUp(at);
    Frames(1);
  }

  template <class Condition>
  bool RunUntil(Condition done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  float BridgeYaw() const { return math::ToEuler(bridge_->Owner().Rotation()).y; }
  PlayerController& Player() { return *Game().player; }

  MovableItemSelector* selector_ = nullptr;
  MovableItemController* bridge_ = nullptr;
};

TEST_F(MovableItemSelectorTest, NothingIsActiveBeforeTheRunAndTheBridgeAheadLightsUpOnceItStarts) {
  BootBridgeLevel();
  Frames(30);
  EXPECT_EQ(selector_->ActiveItem(), nullptr);
  EXPECT_FALSE(bridge_->IsActivated());
  PressAt(0.75f);  // the upper half neither starts the run nor turns an inactive bridge
  EXPECT_FALSE(Game().levelStarted);
  EXPECT_NEAR(BridgeYaw(), 90.0f, 0.01f);

  Tap();
  ASSERT_TRUE(RunUntil([&] { return selector_->ActiveItem() == bridge_; }, 3.0));
  EXPECT_TRUE(bridge_->IsActivated());
}

TEST_F(MovableItemSelectorTest, ATapInTheUpperHalfTurnsTheBridgeAndTheBallCrossesToTheEnd) {
  BootBridgeLevel();
  Tap();
  ASSERT_TRUE(RunUntil([&] { return bridge_->IsActivated(); }, 3.0));
  PressAt(0.25f);  // steering presses never move a piece
  Frames(30);
  EXPECT_NEAR(BridgeYaw(), 90.0f, 0.01f);

  PressAt(0.75f);
  EXPECT_FALSE(Game().allowPlayerInput);  // while the bridge turns
  Frames(30);
  EXPECT_TRUE(Game().allowPlayerInput);
  EXPECT_NEAR(std::fmod(BridgeYaw(), 180.0f), 0.0f, 0.01f);
  EXPECT_TRUE(RunUntil([&] { return Player().playerWon || Player().playerDied; }, 30.0));
  EXPECT_TRUE(Player().playerWon);
  // Once the ball has passed the bridge nothing is left to move.
  EXPECT_EQ(selector_->ActiveItem(), nullptr);
}

TEST_F(MovableItemSelectorTest, LeftCrosswiseTheBridgeDropsTheBall) {
  BootBridgeLevel();
  Tap();
  EXPECT_TRUE(RunUntil([&] { return Player().playerWon || Player().playerDied; }, 30.0));
  EXPECT_TRUE(Player().playerDied);
  EXPECT_FALSE(bridge_->IsActivated());
}

}  // namespace
}  // namespace rs::test
