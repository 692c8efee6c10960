/*
 * Checks how the running ball reacts to special trigger volumes: course correctors, flippers,
 * height locks, position snaps, minimum-velocity flags and curve boundaries. Most tests build a
 * volume in code, hand its collider straight to the player's trigger hook and read the body or
 * game state at once. The last two let physics steps report the contacts instead. Reactions are
 * tried as rows in a fixed order, which decides both which one acts on a volume with several roles
 * and who goes first when volumes are entered together.
 */
#include "support/FeatureLevelFixture.h"

#include "platform/physics/BoxCollider.h"
#include "player/CameraRigController.h"
#include "player/CurveBoundaryTriggerController.h"
#include "player/CurveSmootherController.h"
#include "track/DirectionCorrectionController.h"
#include "track/DirectionCorrectionFlipper.h"
#include "track/MinimumVelocityController.h"
#include "track/PositionCorrectionController.h"
#include "track/YAxisLockController.h"

#include <cmath>
#include <string>

namespace rs::test {
namespace {

// Volumes made in code beside the ball, handed to the body's own trigger hooks.
class BodyTriggersTest : public FeatureLevelFixture {
 protected:
  // Half a second of running gives the ball the speed that the correction tests measure against.
  void SetUp() override {
    PlayLevel("tests/levels/pickup_level.json");
    Launch();
    Seconds(0.5);
  }

  // The volume starts at z = -20; a test that wants a real overlap has to move it onto the ball's
  // path. As a trigger it reports the ball without blocking it.
  SceneObject& Volume(const char* name) {
    SceneObject* volume = GetScene().CreateObject(name);
    volume->SetPosition(Vec3{0.0f, 0.0f, -20.0f});
    volume->AddComponent<BoxCollider>()->SetTrigger(true);
    return *volume;
  }
  SceneObject& Pointer(const char* name, SceneObject& parent, const Vec3& eulerDegrees) {
    SceneObject* pointer = GetScene().CreateObject(name, &parent);
    pointer->SetEulerAngles(eulerDegrees);
    return *pointer;
  }
  /// A course corrector whose direction points right (+X) and whose spin axis points forward (+Z).
  DirectionCorrectionController& Corrector(SpeedAdjustMode mode) {
    SceneObject& volume = Volume("corrector");
    auto* corrector = volume.AddComponent<DirectionCorrectionController>();
    corrector->direction = &Pointer("direction", volume, Vec3{0.0f, 90.0f, 0.0f});
    corrector->rotationAxis = &Pointer("axis", volume, Vec3{0.0f});
    corrector->speedAdjustMode = mode;
    // Both amounts are set whatever the mode, so a mode that used the wrong one would show in the
    // resulting speed.
    corrector->speedAdjustPercentage = 0.5f;
    corrector->speedAdjustFixedAmount = 7.0f;
    return *corrector;
  }
  // Calling the hook directly lets a test read the effect without a frame of drag or gravity in
  // between. The object must own a collider, which Volume adds.
  void Touch(SceneObject& volume) { Player().OnTriggerEntry(*volume.GetComponent<Collider>()); }
};

struct CorrectionCase {
  const char* name;
  SpeedAdjustMode mode;
  float speedFactor;  // of the speed before, or the fixed speed when negative
};

class CourseCorrectionTest : public BodyTriggersTest, public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(CourseCorrectionTest, SendsTheBallAlongTheCorrectorWithItsSpeedRule) {
  const CorrectionCase& c = GetParam();
  DirectionCorrectionController& corrector = Corrector(c.mode);
  // The spin starts about X while the corrector's axis is Z, so finding it on Z afterwards shows
  // that it was redirected and not just left alone.
  Body().SetAngularVelocity(Vec3{3.0f, 0.0f, 0.0f});
  const float before = glm::length(Body().Velocity());
  // With a ball almost at rest, the kept and the scaled speed would be too close to tell apart.
  ASSERT_GT(before, 0.5f);
  Touch(corrector.Owner());
  const Vec3 v = Body().Velocity();
  const float expected = c.speedFactor < 0.0f ? 7.0f : before * c.speedFactor;
  EXPECT_NEAR(v.x, expected, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  const Vec3 w = Body().AngularVelocity();
  // With the speed unchanged the spin keeps its size of 3. Otherwise it matches rolling at the new
  // speed with a radius of half a unit: speed 7 gives 7 / 0.5 = 14.
  const float spin = c.mode == SpeedAdjustMode::None ? 3.0f : 2.0f * expected;
  EXPECT_NEAR(w.z, spin, 1e-3f) << "the ball spins about the corrector's axis";
  EXPECT_EQ(Player().courseCorrection.Get(), &corrector);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CourseCorrectionTest,
    ::testing::Values(CorrectionCase{"KeepsTheSpeed", SpeedAdjustMode::None, 1.0f},
                      CorrectionCase{"AddsAFraction", SpeedAdjustMode::ChangeSpeedByPercentage, 1.5f},
                      CorrectionCase{"SetsAFixedSpeed", SpeedAdjustMode::ChangeSpeedFixedAmount, -1.0f}),
    [](const ::testing::TestParamInfo<CorrectionCase>& info) { return std::string(info.param.name); });

TEST_F(BodyTriggersTest, CorrectorWithAnUnknownModeLeavesTheBallAlone) {
  DirectionCorrectionController& corrector = Corrector(static_cast<SpeedAdjustMode>(7));
  const Vec3 before = Body().Velocity();
  Touch(corrector.Owner());
  // Compared without a tolerance, since even a tiny rescaling would mean that some speed rule had
  // run.
  EXPECT_EQ(Body().Velocity(), before);
}

TEST_F(BodyTriggersTest, FlipperTurnsItsCorrectorSoTheBallGoesTheNewWay) {
  DirectionCorrectionController& corrector = Corrector(SpeedAdjustMode::ChangeSpeedFixedAmount);
  SceneObject& volume = Volume("flipper");
  auto* flipper = volume.AddComponent<DirectionCorrectionFlipper>();
  flipper->assignedCourseCorrector = &corrector;
  // Turned -90 degrees, the corrector's right-pointing direction points forward (+Z).
  flipper->newDirectionOnHit = &Pointer("newDirection", volume, Vec3{0.0f, -90.0f, 0.0f});
  Touch(volume);
  // The flipper has to be touched first, because the corrector is read at the moment of its own
  // touch. Its yaw of 90 plus -90 is 0, so the fixed speed of 7 comes out along +Z.
  Touch(corrector.Owner());
  EXPECT_NEAR(Body().Velocity().z, 7.0f, 1e-3f);
  EXPECT_NEAR(Body().Velocity().x, 0.0f, 1e-3f);
}

TEST_F(BodyTriggersTest, HeightLockFreezesTheHeightAndLeavingClearsEveryFreeze) {
  SceneObject& volume = Volume("lock");
  volume.AddComponent<YAxisLockController>();
  // X is frozen beforehand, independently of the lock: entering must add Y without dropping X,
  // while leaving releases X too.
  Body().SetFreezePosition(true, false, false);
  Touch(volume);
  EXPECT_TRUE(Body().FreezePositionX());
  EXPECT_TRUE(Body().FreezePositionY());
  Player().OnTriggerExit(*volume.GetComponent<Collider>());
  EXPECT_FALSE(Body().FreezePositionX());
  EXPECT_FALSE(Body().FreezePositionY());
  EXPECT_FALSE(Body().FreezePositionZ());
}

TEST_F(BodyTriggersTest, PositionCorrectorSnapsOnlyTheFlaggedCoordinates) {
  SceneObject& volume = Volume("snap");
  auto* snap = volume.AddComponent<PositionCorrectionController>();
  SceneObject& target = Pointer("target", volume, Vec3{0.0f});
  // Y and Z are set well away from the ball's own, so copying an unflagged coordinate would fail
  // the checks below.
  target.SetPosition(Vec3{1.5f, 9.0f, 40.0f});
  snap->correctedPosition = &target;
  snap->correctX = true;
  const Vec3 before = Body().Position();
  Touch(volume);
  EXPECT_NEAR(Body().Position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(Body().Position().y, before.y, 1e-4f);
  EXPECT_NEAR(Body().Position().z, before.z, 1e-4f);
  EXPECT_EQ(Player().positionCorrection.Get(), snap);
}

TEST_F(BodyTriggersTest, MinimumVelocityVolumeWritesItsFlag) {
  SceneObject& volume = Volume("minimum");
  volume.AddComponent<MinimumVelocityController>()->enableMinimumVelocity = false;
  Touch(volume);
  EXPECT_FALSE(Player().enableMinimumVelocity);
}

TEST_F(BodyTriggersTest, CurveBoundaryTogglesItsSmoother) {
  SceneObject& arch = Volume("arch");
  auto* smoother = arch.AddComponent<CurveSmootherController>();
  smoother->enableSmoothing = true;
  SceneObject& volume = Volume("boundary");
  volume.AddComponent<CurveBoundaryTriggerController>()->parentCurveSmoother = smoother;
  Frames(1);
  Touch(volume);
  EXPECT_EQ(Game().activeCurveSmoother.Get(), smoother);
  EXPECT_TRUE(Game().shadowBall->ActiveSelf());
  Touch(volume);
  EXPECT_EQ(Game().activeCurveSmoother.Get(), smoother) << "a second touch within 0.1 s counts once";
  // Longer than the 0.1 s window, so the next touch counts again and switches the smoother off.
  Seconds(0.2);
  Touch(volume);
  EXPECT_EQ(Game().activeCurveSmoother.Get(), nullptr);
  EXPECT_FALSE(Game().shadowBall->ActiveSelf());
}

TEST_F(BodyTriggersTest, FirstMatchingRowActsAlone) {
  // A corrector that is also a height lock redirects the ball and leaves the height free.
  DirectionCorrectionController& corrector = Corrector(SpeedAdjustMode::ChangeSpeedFixedAmount);
  corrector.Owner().AddComponent<YAxisLockController>();
  Touch(corrector.Owner());
  EXPECT_NEAR(Body().Velocity().x, 7.0f, 1e-3f);
  // The lock's row fits this object too; a free height shows that the search stopped at the
  // corrector.
  EXPECT_FALSE(Body().FreezePositionY());
}

TEST_F(BodyTriggersTest, LandingOnAnythingButCantTouchThisEndsTheJump) {
  // The end of a jump is told by the body's collisions; the floor of the level is an ordinary one.
  Player().isJumping = true;
  // The upward speed takes the ball off the floor, so that it comes down again and makes a new
  // contact.
  Body().SetVelocity(Vec3{0.0f, 3.0f, 3.0f});
  ASSERT_TRUE(RunUntil([&] { return !Player().isJumping; }, 3.0));
}

TEST_F(BodyTriggersTest, VolumesEnteredInOneStepActInTheRowOrder) {
  // A flipper and the corrector it turns share one spot ahead of the ball. The flipper joins the
  // world first, so the physics system reports it first; the corrector's row comes first, so the
  // ball goes the corrector's way (right) before the flipper turns it (to straight ahead).
  SceneObject& flipperVolume = Volume("flipper");
  auto* flipper = flipperVolume.AddComponent<DirectionCorrectionFlipper>();
  DirectionCorrectionController& corrector = Corrector(SpeedAdjustMode::None);
  flipper->assignedCourseCorrector = &corrector;
  flipper->newDirectionOnHit = &Pointer("turned", flipperVolume, Vec3{0.0f, -90.0f, 0.0f});
  const Vec3 ahead{0.0f, 0.5f, Body().Position().z + 2.0f};
  flipperVolume.SetPosition(ahead);
  corrector.Owner().SetPosition(ahead);
  ASSERT_TRUE(RunUntil([&] { return Player().courseCorrection.Get() == &corrector; }, 3.0));
  // Had the flipper acted first, the ball would have gone straight on and this sideways speed
  // would be near zero.
  EXPECT_GT(Body().Velocity().x, 0.5f);
  EXPECT_NEAR(corrector.direction->Forward().z, 1.0f, 1e-3f) << "turned for the next ball";
}

}  // namespace
}  // namespace rs::test
