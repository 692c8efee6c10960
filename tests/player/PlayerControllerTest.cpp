#include "support/PlayerFixture.h"

#include "level/LevelController.h"
#include "platform/render/Animator.h"
#include "platform/scene/Input.h"
#include "platform/scene/Time.h"

#include <cmath>

namespace rs::test {
namespace {

float Speed(RigidBody& body) { return glm::length(body.Velocity()); }
float HorizontalSpeed(RigidBody& body) {
  const Vec3 v = body.Velocity();
  return glm::length(Vec3{v.x, 0.0f, v.z});
}

/// Takes every press of the frame as the interface would when it lands on a button.
class ButtonUnderPointer : public EngineSystem {
 public:
  void SampleInput(Engine&) override {
    if (Input::Pointer().pressedThisFrame) Input::MutablePointer().capturedByUi = true;
  }
};

using PlayerStatesTest = PlayerFixture;

TEST_F(PlayerStatesTest, WaitsAtTheDropPositionUntilAPressInTheLowerHalf) {
  ASSERT_TRUE(Game().IsSdkReady());
  Seconds(1.0);
  const Vec3 drop = Find("drop").Position();
  EXPECT_NEAR(Body().Position().x, drop.x, 1e-3f);
  EXPECT_NEAR(Body().Position().z, drop.z, 1e-3f);
  EXPECT_FALSE(Game().levelStarted);

  // The upper half (one pixel above the middle line) does not start the run.
  Press(600.0f, kScreenHeight / 2 + 1.0f);
  Frames(2);
  Release();
  Frames(2);
  EXPECT_FALSE(Game().levelStarted);

  // Nor does a press that a button takes.
  ButtonUnderPointer button;
  engine_.AddSystem(&button);
  Press(600.0f, 100.0f);
  Frames(2);
  Release();
  Frames(2);
  engine_.RemoveSystem(&button);
  Input::MutablePointer().capturedByUi = false;
  EXPECT_FALSE(Game().levelStarted);
  EXPECT_NEAR(Body().Position().z, drop.z, 1e-3f);

  // A press exactly on the middle line counts as the lower half and launches along the drop
  // position's forward axis at the starting speed.
  Press(600.0f, kScreenHeight / 2);
  Frames(1);
  EXPECT_TRUE(Game().levelStarted);
  const Vec3 v = Body().Velocity();
  EXPECT_NEAR(glm::length(v), Player().startingVelocity, 0.2f);
  EXPECT_GT(glm::dot(math::Normalize(v), Find("drop").Forward()), 0.99f);
  EXPECT_EQ(Player().currentAnimationMode, 10);
}

struct SpeedCase {
  const char* name;
  int loopIndex;
  float floorOverride;
  float cap;
  float startSpeed;
  float minSpeed;
  float maxSpeed;
};

class PlayerSpeedRulesTest : public PlayerFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PlayerSpeedRulesTest, FloorAndCapHoldOverTheStraight) {
  const SpeedCase& c = GetParam();
  LevelController& level = *Game().currentLevel;
  level.OverrideGlobalMinimumVelocity = c.floorOverride;
  level.MaximumVelocity = c.cap;
  Game().currentLevelLoopIndex = c.loopIndex;
  Launch();
  Body().SetVelocity(Vec3{0.0f, 0.0f, c.startSpeed});
  // The new speed first slides, then rolls; once rolling, each step starts at the floor and
  // ends within the drag of one step of it.
  Seconds(0.5);
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    ASSERT_GE(Speed(Body()), c.minSpeed * 0.99f) << "frame " << frame;
    ASSERT_LE(HorizontalSpeed(Body()), c.maxSpeed + 1e-3f) << "frame " << frame;
  }
  EXPECT_FALSE(Player().playerDied);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerSpeedRulesTest,
    ::testing::Values(SpeedCase{"globalFloor", 0, 0.0f, 0.0f, 0.2f, 1.0f, 100.0f},
                      SpeedCase{"levelFloorFirstPass", 0, 4.0f, 0.0f, 0.2f, 4.0f, 100.0f},
                      SpeedCase{"levelCapFirstPass", 0, 0.0f, 5.0f, 12.0f, 1.0f, 5.0f},
                      SpeedCase{"floorAndCapFirstPass", 0, 4.0f, 4.5f, 9.0f, 4.0f, 4.5f},
                      // From the second pass on the level's own rules are ignored.
                      SpeedCase{"secondPassIgnoresFloor", 1, 4.0f, 4.5f, 0.2f, 1.0f, 100.0f},
                      SpeedCase{"secondPassIgnoresCap", 1, 4.0f, 4.5f, 9.0f, 4.6f, 100.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class PlayerBoostTest : public PlayerFixture {
 protected:
  /// Running, lifted clear of the track with gravity off: only the velocity rules change the speed.
  void LaunchInTheAir(float speed) {
    Launch();
    Body().SetUseGravity(false);
    Body().SetPosition(Body().Position() + Vec3{0.0f, 20.0f, 0.0f});
    Body().SetVelocity(Vec3{0.0f, 0.0f, speed});
    Frames(1);
  }
};

TEST_F(PlayerBoostTest, SpeedBoostLastsItsRealTimeWithTheTimeScaleAtTwo) {
  LaunchInTheAir(3.0f);
  Time::SetTimeScale(2.0f);
  const float before = Speed(Body());
  Player().DoSpeedBoost(4.0f, 1.0f);
  EXPECT_NEAR(Speed(Body()), before + 4.0f, 1e-3f);
  // 0.9 s of real time is 1.8 s of game time: the boost still runs.
  Seconds(0.9);
  EXPECT_TRUE(Player().isInSpeedBoost);
  EXPECT_GT(Speed(Body()), before + 2.0f);
  Seconds(0.2);
  EXPECT_FALSE(Player().isInSpeedBoost);
  // Back at the speed it had; the air drag of a step or two is all that differs.
  EXPECT_NEAR(Speed(Body()), before, 0.05f);
}

TEST_F(PlayerBoostTest, BoostOverBoostReturnsToTheRecordedSpeed) {
  LaunchInTheAir(3.0f);
  Player().DoSpeedBoost(2.0f, 1.0f);
  const float boosted = Speed(Body());
  Player().DoSpeedBoost(2.0f, 0.5f);
  EXPECT_NEAR(Player().preSpeedBoostVelocity, boosted, 1e-3f);
  Seconds(0.6);
  EXPECT_FALSE(Player().isInSpeedBoost);
  EXPECT_NEAR(Speed(Body()), boosted, 0.05f);
}

TEST_F(PlayerStatesTest, DraggingRightSteersRightWithinTheSlideWidth) {
  SceneObject& anchor = *Player().slideAnchor;
  Launch();
  pointer_ = Vec2{300.0f, 400.0f};
  Press(pointer_.x, pointer_.y);
  Frames(1);
  float last = anchor.LocalPosition().x;
  for (int step = 1; step <= 60; ++step) {
    pointer_.x = 300.0f + 40.0f * static_cast<float>(step);
    MoveTo(pointer_.x, pointer_.y);
    Frames(1);
    const float x = anchor.LocalPosition().x;
    ASSERT_GE(x, last - 1e-5f) << "step " << step;
    ASSERT_LE(x, Player().slideWidth + 1e-5f) << "step " << step;
    last = x;
  }
  EXPECT_NEAR(last, Player().slideWidth, 1e-4f);
  // The ball visual follows the anchor sideways.
  EXPECT_NEAR(Player().playerBall->Position().x - Body().Position().x, last, 0.05f);

  Release();
  Frames(30);
  EXPECT_NEAR(anchor.LocalPosition().x, last, 1e-5f);
}

TEST_F(PlayerStatesTest, SmallDragMovesAQuarterOfTheWayEachFrame) {
  SceneObject& anchor = *Player().slideAnchor;
  pointer_ = Vec2{700.0f, 300.0f};
  Press(pointer_.x, pointer_.y);
  Frames(1);
  MoveTo(600.0f, 300.0f);
  Frames(1);
  // 100 px left on a 1242 px screen at 60 fps: a target 0.5 left, a quarter of it per frame.
  EXPECT_NEAR(anchor.LocalPosition().x, -0.125f, 1e-3f);
  Frames(1);
  EXPECT_NEAR(anchor.LocalPosition().x, -0.125f - 0.375f * 0.25f, 1e-3f);
}

TEST_F(PlayerStatesTest, FallingOffTheTrackKillsOnlyAfterTheGracePeriod) {
  Launch();
  // Pushed off the side at once: the fall starts within the grace period.
  Body().SetVelocity(Vec3{12.0f, 0.0f, 1.0f});
  Seconds(0.5);
  EXPECT_FALSE(Player().playerDied);
  Seconds(3.0);
  EXPECT_TRUE(Player().playerDied);
  EXPECT_TRUE(Body().IsKinematic());
  EXPECT_EQ(Player().currentAnimationMode, 2);
  EXPECT_EQ(Player().anim->GetInteger("mode"), 2);
  EXPECT_EQ(Player().altAnim->GetInteger("animation"), Player().altAnimDieAnimation);
  // A second death changes nothing.
  const float until = Player().preventDeathUntil;
  Player().OnPlayerDied();
  EXPECT_EQ(Player().preventDeathUntil, until);
}

struct BandCase {
  float speed;
  int stackCount;
  int mode;  // -1: the mode the launch left
};

class PlayerAnimationBandsTest : public PlayerFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(PlayerAnimationBandsTest, ModeFollowsTheSpeedBands) {
  const BandCase& c = GetParam();
  Player().animationControlConditions = {
      {0.0f, 2.0f, false, 0, false, 0.0f},  {2.0f, 5.0f, false, 1, true, 2.0f},
      {2.0f, 5.0f, true, 6, false, 0.0f},   {5.0f, 50.0f, false, 3, true, 1.0f},
      {5.0f, 50.0f, true, 4, false, 0.0f}};
  Player().minimumVelocity = 0.0f;
  for (int i = 0; i < c.stackCount; ++i) Stack().AddItemToStack(NewItem());
  Launch();
  const int modeAtLaunch = Player().currentAnimationMode;
  // Lifted clear of the track with gravity off, the body keeps the speed it is given.
  Body().SetUseGravity(false);
  Body().SetPosition(Body().Position() + Vec3{0.0f, 20.0f, 0.0f});
  for (int frame = 0; frame < 20; ++frame) {
    Body().SetVelocity(Vec3{0.0f, 0.0f, c.speed});
    Frames(1);
  }
  const int expected = c.mode >= 0 ? c.mode : modeAtLaunch;
  EXPECT_EQ(Player().currentAnimationMode, expected);
  EXPECT_EQ(Player().anim->GetInteger("mode"), expected);
}

INSTANTIATE_TEST_SUITE_P(Bands, PlayerAnimationBandsTest,
                         ::testing::Values(BandCase{1.0f, 0, 0}, BandCase{3.0f, 0, 1}, BandCase{3.0f, 1, 6},
                                           BandCase{3.0f, 2, 1}, BandCase{8.0f, 0, 3}, BandCase{8.0f, 3, 4},
                                           // No band matches: the mode stays as it was.
                                           BandCase{60.0f, 0, -1}));

TEST_F(PlayerStatesTest, SpeedDriveScalesWithinTheBand) {
  Player().animationControlConditions = {{2.0f, 6.0f, false, 1, true, 2.0f}};
  Launch();
  Body().SetUseGravity(false);
  Body().SetPosition(Body().Position() + Vec3{0.0f, 20.0f, 0.0f});
  for (int frame = 0; frame < 20; ++frame) {
    Body().SetVelocity(Vec3{0.0f, 0.0f, 3.0f});
    Frames(1);
  }
  // A quarter of the way through the band: 1 + 0.25 * 2.
  EXPECT_NEAR(Player().anim->GetFloat("speed"), 1.5f, 0.02f);
}

TEST_F(PlayerStatesTest, StepUpLiftsAndTurnsOnOddCountsUpToThirteen) {
  struct Case {
    int steps;
    bool turns;
  };
  for (const Case c : {Case{1, true}, Case{2, false}, Case{3, true}, Case{13, true}, Case{14, false}, Case{15, false}}) {
    SceneObject& body = Body().Owner();
    body.SetRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
    const Vec3 before = body.Position();
    Player().StepUpRbPosition(c.steps);
    EXPECT_NEAR(body.Position().y - before.y, static_cast<float>(c.steps), 1e-4f) << c.steps;
    EXPECT_NEAR(body.Position().x, before.x, 1e-4f);
    const float turned = math::AngleBetween(body.Rotation(), Quat{1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(turned, c.turns ? 180.0f : 0.0f, 0.01f) << c.steps;
  }
}

TEST_F(PlayerStatesTest, VerticalOffsetDecaysByAQuarterEachFrame) {
  Player().AddToVerticalOffset(-1.0f);
  Frames(1);
  EXPECT_NEAR(Player().verticalOffsetAmount, -0.75f, 1e-5f);
  Frames(9);
  EXPECT_NEAR(Player().verticalOffsetAmount, -0.0563f, 1e-3f);
}

TEST_F(PlayerStatesTest, WinningStopsTheBodyAndReportsOnce) {
  Launch();
  Seconds(0.5);
  Player().OnPlayerWon();
  Player().OnPlayerWon();
  EXPECT_TRUE(Player().playerWon);
  EXPECT_TRUE(Body().IsKinematic());
  EXPECT_EQ(Player().anim->GetInteger("mode"), 5);
  EXPECT_EQ(Player().altAnim->GetInteger("animation"), Player().altAnimJumpAnimation);
}

}  // namespace
}  // namespace rs::test
