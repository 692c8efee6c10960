// The curve smoother on an arch made in code beside the ball of a test level: boundary touches,
// the shadow ball's place on the arc, and what follows it.

#include "support/FeatureLevelFixture.h"

#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/physics/BoxCollider.h"
#include "player/CameraRigController.h"
#include "player/CurveBoundaryTriggerController.h"
#include "player/CurveSmootherController.h"

#include <cmath>

namespace rs::test {
namespace {

// An arch turning about (10, 0, 0) from a start on the x axis (the origin: radius 10), at the
// track's height; the level's straight runs along +Z from the origin.
class CurveSmootherTest : public FeatureLevelFixture {
 protected:
  void SetUp() override {
    PlayLevel("tests/levels/pickup_level.json");
    Launch();
    Seconds(0.5);
    Scene& scene = GetScene();
    Game().utilTransform = scene.CreateObject("pivot");
    Game().utilTransform2 = scene.CreateObject("rim");
  }

  CurveSmootherController& Arch(const char* name, bool enabled = true, float startX = 0.0f) {
    Scene& scene = GetScene();
    SceneObject* arch = scene.CreateObject(name, &Game().currentLevel->Owner());
    auto* part = arch->AddComponent<TrackPartController>();
    part->startingPoint = scene.CreateObject("startingPoint", arch);
    part->startingPoint->SetPosition(Vec3{startX, 0.0f, 0.0f});
    part->archCenterPoint = scene.CreateObject("archCenterPoint", arch);
    part->archCenterPoint->SetPosition(Vec3{10.0f, 0.0f, 0.0f});
    auto* smoother = arch->AddComponent<CurveSmootherController>();
    smoother->enableSmoothing = enabled;
    return *smoother;
  }
  SceneObject& Boundary(CurveSmootherController& smoother) {
    SceneObject* volume = GetScene().CreateObject("boundary", &smoother.Owner());
    volume->SetPosition(Vec3{0.0f, 0.0f, -30.0f});
    volume->AddComponent<BoxCollider>()->SetTrigger(true);
    volume->AddComponent<CurveBoundaryTriggerController>()->parentCurveSmoother = &smoother;
    return *volume;
  }
  void Touch(SceneObject& volume) { Player().OnTriggerEntry(*volume.GetComponent<Collider>()); }
  SceneObject& Shadow() { return *Game().shadowBall; }
};

TEST_F(CurveSmootherTest, TheShadowBallRunsTheArcAtTheBodysBearingAndHeight) {
  CurveSmootherController& arch = Arch("arch");
  Frames(1);
  arch.OnPlayerTriggeredBoundary(&Body());
  ASSERT_TRUE(Shadow().ActiveSelf());
  struct Case {
    Vec3 body;
    float bearingDegrees;  // from the centre, 0 towards the start (-X), turning towards +Z
  };
  const Case cases[] = {
      {{0.0f, 0.45f, 0.0f}, 0.0f},     // on the arc at its start
      {{-2.0f, 0.45f, 0.0f}, 0.0f},    // outside it, at the start's bearing
      {{10.0f, 0.9f, 7.0f}, 90.0f},    // inside it, a quarter round, higher
      {{3.0f, -0.4f, 7.0f}, 45.0f},    // lower than the arch
      {{18.0f, 0.45f, 8.0f}, 135.0f},  // past a right angle
  };
  const float radius = 10.0f + arch.offCenterAdjustment;
  for (const Case& c : cases) {
    Body().SetPosition(c.body);
    arch.UpdateShadowBall();
    const float b = c.bearingDegrees * 3.14159265f / 180.0f;
    const Vec3 expected{10.0f - radius * std::cos(b), c.body.y, radius * std::sin(b)};
    const Vec3 at = Shadow().Position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f) << c.bearingDegrees;
    EXPECT_NEAR(at.y, expected.y, 1e-3f) << c.bearingDegrees;
    EXPECT_NEAR(at.z, expected.z, 1e-3f) << c.bearingDegrees;
  }
  // The scratch transforms are free again for the coin layout.
  EXPECT_EQ(Game().utilTransform2->Parent(), nullptr);
}

TEST_F(CurveSmootherTest, TheSlideControlAndTheCameraFollowTheShadowBallWhileItIsOn) {
  // The arc passes 3 units left of the level's straight, where the body runs.
  CurveSmootherController& arch = Arch("arch", true, -3.0f);
  SceneObject& boundary = Boundary(arch);
  Frames(1);
  Touch(boundary);
  EXPECT_EQ(Game().activeCurveSmoother.Get(), &arch);
  Frames(3);
  const Vec3 shadow = Shadow().Position();
  const Vec3 control = Player().playerSlideControl->Position();
  EXPECT_NEAR(control.x, shadow.x, 1e-4f);
  EXPECT_NEAR(control.z, shadow.z, 1e-4f);
  EXPECT_GT(std::fabs(Body().Position().x - shadow.x), 2.0f);
  const Vec3 rig = Find("CameraRig").Position();
  EXPECT_NEAR(rig.x, shadow.x, 1e-4f);
  EXPECT_NEAR(rig.z, shadow.z, 1e-4f);

  Seconds(0.2);
  Touch(boundary);
  EXPECT_FALSE(Shadow().ActiveSelf());
  EXPECT_EQ(Game().activeCurveSmoother.Get(), nullptr);
  Frames(1);
  EXPECT_NEAR(Player().playerSlideControl->Position().x, Body().Position().x, 1e-4f) << "back with the body";
}

TEST_F(CurveSmootherTest, ASwitchedOffSmootherIgnoresItsBoundaries) {
  CurveSmootherController& arch = Arch("arch", false);
  SceneObject& boundary = Boundary(arch);
  Frames(1);
  Touch(boundary);
  Frames(1);
  EXPECT_FALSE(Shadow().ActiveSelf());
  EXPECT_EQ(Game().activeCurveSmoother.Get(), nullptr);
  EXPECT_FALSE(arch.player);
}

TEST_F(CurveSmootherTest, WithoutItsSecondBoundaryTheShadowBallStaysOnTheArc) {
  CurveSmootherController& arch = Arch("arch");
  Frames(1);
  Touch(Boundary(arch));
  Seconds(1.0);
  EXPECT_TRUE(Shadow().ActiveSelf());
  const Vec3 at = Shadow().Position();
  EXPECT_NEAR(std::hypot(at.x - 10.0f, at.z), 10.04f, 1e-3f);
}

TEST_F(CurveSmootherTest, ABoundaryOfAnotherSmootherTakesTheShadowBallOver) {
  CurveSmootherController& first = Arch("first");
  CurveSmootherController& second = Arch("second");
  SceneObject& firstEnd = Boundary(first);
  SceneObject& secondStart = Boundary(second);
  Frames(1);
  Touch(firstEnd);
  Touch(secondStart);  // within 0.1 s, but a different smoother's
  EXPECT_EQ(Game().activeCurveSmoother.Get(), &second);
  EXPECT_TRUE(Shadow().ActiveSelf());
}

// A level reload (or the next level) while the shadow ball is on its arc.
TEST_F(CurveSmootherTest, TheShadowBallGoesWithTheLevelOfItsSmoother) {
  CurveSmootherController& arch = Arch("arch");
  Frames(1);
  Touch(Boundary(arch));
  ASSERT_TRUE(Shadow().ActiveSelf());
  GetScene().Destroy(&arch.Owner());
  Frames(1);
  EXPECT_FALSE(Shadow().ActiveSelf());
  EXPECT_EQ(Game().activeCurveSmoother.Get(), nullptr);
  Frames(1);
  EXPECT_NEAR(Player().playerSlideControl->Position().x, Body().Position().x, 1e-4f);
}

}  // namespace
}  // namespace rs::test
