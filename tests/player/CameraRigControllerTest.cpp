/*
 * Steps the camera rig through simulated frames and checks where the camera, its rotator and the
 * rig itself end up. The stack height sets a target that the camera's local position eases
 * towards, while the rig follows the body and can hold its height for a time after a step. The
 * tests take a starting value, change one input, run frames and compare, so the order of reading
 * and running matters.
 */
#include "support/PlayerFixture.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"

namespace rs::test {
namespace {

using CameraRigTest = PlayerFixture;

TEST_F(CameraRigTest, TargetDistanceFollowsTheStackHeight) {
  struct Case {
    int height;
    Vec3 expected;
  };
  // Each item moves the target up 0.625 and back 0.90625 from (0, 3, -7.75): ten items give y = 3
  // + 6.25 = 9.25 and z = -7.75 - 9.0625 = -16.8125.
  for (const Case c : {Case{0, {0.0f, 3.0f, -7.75f}}, Case{1, {0.0f, 3.625f, -8.65625f}},
                       Case{10, {0.0f, 9.25f, -16.8125f}}}) {
    Rig().SetStackHeight(c.height);
    EXPECT_NEAR(glm::length(Rig().targetCamPosition - c.expected), 0.0f, 1e-5f) << c.height;
  }
}

TEST_F(CameraRigTest, TheCameraEasesBackAsTheStackGrowsAndInAsItShrinks) {
  SceneObject& cam = *Rig().cam;
  const Vec3 start = cam.LocalPosition();
  Rig().SetStackHeight(10);
  Frames(60);
  const Vec3 after = cam.LocalPosition();
  EXPECT_GT(after.y, start.y);
  EXPECT_LT(after.z, start.z);
  // The default rate closes about 0.083 % of the gap per frame at 60 fps.
  const float gap = 9.25f - start.y;
  // Each frame keeps 1 - 0.05/60 of the gap, so 60 frames keep about 95.1 % and the camera has
  // covered roughly 4.9 % of the way.
  EXPECT_NEAR(after.y - start.y, gap * (1.0f - std::pow(1.0f - 0.05f / 60.0f, 60.0f)), 0.01f);
  Rig().SetStackHeight(0);
  Frames(60);
  EXPECT_LT(cam.LocalPosition().y, after.y);
}

TEST_F(CameraRigTest, HoldsItsHeightForTheHoldTimeThenFollows) {
  Launch();
  Seconds(0.5);
  const float heldY = Rig().Owner().Position().y;
  Rig().TriggerStepHit(2, 0.5f);
  EXPECT_TRUE(Rig().dontFollowY);
  Player().StepUpRbPosition(2);
  Frames(10);
  EXPECT_NEAR(Rig().Owner().Position().y, heldY, 0.05f);
  // A second suspend while holding moves the resume time only.
  const float lastY = Rig().lastY;
  Rig().SuspendFollowingY(0.5f);
  EXPECT_EQ(Rig().lastY, lastY);
  Seconds(1.0);
  EXPECT_FALSE(Rig().dontFollowY);
  EXPECT_NEAR(Rig().Owner().Position().y, Body().Position().y, 1e-4f);
}

TEST_F(CameraRigTest, AStepWithoutHoldDropsTheRotatorWhichEasesBack) {
  Rig().StopFollowingY();
  Rig().TriggerStepHit(3, 0.0f);
  EXPECT_FALSE(Rig().dontFollowY);
  SceneObject& rotator = *Rig().rotator;
  // With no hold time the three units of the step go into the rotator's local height at once, and
  // easing then works that offset off.
  EXPECT_NEAR(rotator.LocalPosition().y, -3.0f, 1e-5f);
  Frames(60);
  EXPECT_GT(rotator.LocalPosition().y, -3.0f);
  EXPECT_LT(rotator.LocalPosition().y, 0.0f);
}

TEST_F(CameraRigTest, TheEndSpinRunsOnUnscaledTimeUntilTheRigIsReset) {
  SceneObject& rotator = *Rig().rotator;
  const Quat start = rotator.LocalRotation();
  Time::SetTimeScale(0.0f);
  Rig().DoCameraRotationLoop();
  Seconds(1.5);
  // 45 degrees in 1.5 s is 30 degrees a second, so three more seconds add 90 and give 135, still
  // below the half turn where the angle between two rotations stops growing.
  EXPECT_NEAR(math::AngleBetween(rotator.LocalRotation(), start), 45.0f, 1.0f);
  Seconds(3.0);
  EXPECT_NEAR(math::AngleBetween(rotator.LocalRotation(), start), 135.0f, 1.0f);
  Rig().ResetRig();
  Seconds(0.5);
  EXPECT_NEAR(math::AngleBetween(rotator.LocalRotation(), Rig().defaultRotatorRotation), 0.0f, 0.01f);
}

TEST_F(CameraRigTest, TheCameraNeverPassesThroughTheTrackOnATurn) {
  SceneObject& cam = *Rig().cam;
  // A brisk floor speed takes the ball down the flat test straight quickly.
  Player().minimumVelocity = 8.0f;
  Launch();
  bool turned = false;
  for (int frame = 0; frame < 60 * 15; ++frame) {
    // At the corner the ball is sent along +X and kept there, as a banked turn would.
    if (Body().Position().z >= 63.0f) turned = true;
    // The vertical speed is passed through unchanged so that gravity and track contact still
    // decide the ball's height.
    if (turned) Body().SetVelocity(Vec3{8.0f, Body().Velocity().y, 0.0f});
    Frames(1);
    ASSERT_FALSE(Player().playerDied) << "frame " << frame << " at " << Body().Position().x << ", " << Body().Position().z;
    const Vec3 ball = Player().playerBall->Position();
    const Vec3 eye = cam.Position();
    RaycastHit hit;
    const Vec3 toEye = eye - ball;
    ASSERT_FALSE(Physics::Raycast(ball, toEye, glm::length(toEye), hit))
        << "frame " << frame << ": the view from the camera to the ball is blocked by " << hit.collider->Owner().Path();
    ASSERT_FALSE(Physics::Raycast(eye, Vec3{0.0f, -1.0f, 0.0f}, 0.5f, hit)) << "frame " << frame << ": camera at the track";
    if (turned && Body().Position().x > 20.0f) break;
  }
  EXPECT_TRUE(turned);
  // Being past x = 20 shows that the loop ended at its break and did not run out of its 900
  // frames.
  EXPECT_GT(Body().Position().x, 20.0f);
  // By then the rig faces down the new direction.
  EXPECT_GT(Rig().Owner().Forward().x, 0.5f);
}

TEST_F(CameraRigTest, APanelFreezesTheRig) {
  Launch();
  Seconds(0.5);
  Game().UIOpen = true;
  const Vec3 rig = Rig().Owner().Position();
  Seconds(0.5);
  EXPECT_EQ(Rig().Owner().Position(), rig);
  Game().UIOpen = false;
  Frames(1);
  EXPECT_NE(Rig().Owner().Position(), rig);
}

}  // namespace
}  // namespace rs::test
