// Jump pads, landing pads, trampolines and the elevator in a small level: a jump pad throws the
// ball over a gap onto a landing pad, a trampoline bounces it once, an elevator lifts it onto the
// upper track that leads to the end.
#include "platform/core/AllocationCounter.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "support/FeatureLevelFixture.h"
#include "track/ElevatorController.h"
#include "track/JumpReceiverController.h"
#include "track/JumpSpotController.h"
#include "track/JumperController.h"
#include "track/PadFlash.h"
#include "track/TrampolineController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rs::test {
namespace {

constexpr const char* kLevel = "tests/levels/launch_level.json";

class LaunchPadTest : public FeatureLevelFixture {
 protected:
  template <class T>
  T& Feature(const char* name) {
    SceneObject* object = GetScene().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<T>();
  }
  static ColorRGBA Emission(const Ref<MeshRenderer>& renderer) {
    return renderer->GetMaterial().GetColor("_EmissionColor");
  }
  Vec3 VelocityWhen(const std::function<bool()>& done, double seconds) {
    EXPECT_TRUE(RunUntil(done, seconds));
    return Body().Velocity();
  }
};

class JumpSpeedTest : public LaunchPadTest, public ::testing::WithParamInterface<float> {};

// Over a range of launch speeds the ball lands on the landing pad (its catching volume is 8 high),
// goes on at resumeVelocity and never counts as having left the track in flight.
TEST_P(JumpSpeedTest, TheJumpPadThrowsTheBallOverTheGapOntoTheLandingPad) {
  const float speed = GetParam();
  PlayLevel(kLevel);
  auto& jumper = Feature<JumperController>("jumpPad");
  auto& receiver = Feature<JumpReceiverController>("landingPad");
  jumper.jumpVelocity = speed;
  Launch();
  const Vec3 launched = VelocityWhen([&] { return Body().Velocity().y > 1.0f || Player().playerDied; }, 15.0);
  EXPECT_NEAR(glm::length(launched), speed, 0.5f);
  EXPECT_GT(launched.y, 0.5f * speed);
  EXPECT_NEAR(Body().Position().z, jumper.Owner().Position().z, 0.25f + glm::length(launched) / 60.0f);
  EXPECT_GT(Emission(jumper.pad).r, 0.9f);
  const Vec3 onward = VelocityWhen([&] { return SoundCount("WallHit") > 0 || Player().playerDied; }, 5.0);
  ASSERT_FALSE(Player().playerDied);
  EXPECT_NEAR(Body().Position().z, receiver.landingPosition->Position().z, 0.5f);
  EXPECT_NEAR(onward.z, receiver.resumeVelocity, 1.0f);
  EXPECT_GE(HapticCount(HapticKind::HeavyImpact), 2);
  ASSERT_TRUE(RunPast(32.0f));
  EXPECT_FALSE(Player().playerDied);
}

INSTANTIATE_TEST_SUITE_P(Speeds, JumpSpeedTest, ::testing::Values(14.0f, 16.0f, 18.0f));

TEST_F(LaunchPadTest, ABallThatLeavesTheJumpPadSidewaysIsNotLaunchedAndThePadStaysLit) {
  PlayLevel(kLevel);
  auto& jumper = Feature<JumperController>("jumpPad");
  Collider* body = Body().GetComponent<Collider>();
  ASSERT_NE(body, nullptr);
  jumper.OnTriggerEntry(*body);
  Body().SetPosition(jumper.Owner().Position() + Vec3{1.0f, 0.5f, 0.0f});
  jumper.OnUpdate();
  EXPECT_TRUE(jumper.isTrackingPlayer);
  jumper.OnTriggerExit(*body);
  Body().SetPosition(jumper.Owner().Position() + Vec3{0.0f, 0.5f, 0.0f});
  jumper.OnUpdate();
  EXPECT_FALSE(jumper.isTrackingPlayer);
  EXPECT_EQ(SoundCount("SpeedBoost"), 0);
  EXPECT_EQ(Emission(jumper.pad), ColorRGBA::White());
}

// Every pad's lights have their own materials before the ball arrives, starting as what was drawn,
// so the first flash in play allocates nothing.
TEST_F(LaunchPadTest, PadsLightWithoutAllocatingFromTheirFirstFlash) {
  ASSERT_TRUE(AllocationCounter::Enabled());
  PlayLevel(kLevel);
  auto& jumper = Feature<JumperController>("jumpPad");
  auto& receiver = Feature<JumpReceiverController>("landingPad");
  auto& elevator = Feature<ElevatorController>("elevator");
  std::vector<MeshRenderer*> lights{jumper.pad.Get(), jumper.platform.Get(), receiver.pad.Get(),
                                    receiver.platform.Get(), elevator.pad.Get()};
  for (const auto* ramps : {&jumper.ramps, &receiver.ramps}) {
    for (const Ref<MeshRenderer>& ramp : *ramps) lights.push_back(ramp.Get());
  }
  lights.erase(std::remove(lights.begin(), lights.end(), nullptr), lights.end());
  ASSERT_GE(lights.size(), 5u);
  for (MeshRenderer* light : lights) {
    ASSERT_TRUE(light->HasMaterialInstance()) << light->Owner().Path();
    if (const Material* shared = light->SharedMaterial()) {
      EXPECT_EQ(light->DrawMaterial().color, shared->color) << light->Owner().Path();
    }
  }
  const uint64_t before = AllocationCounter::Count();
  for (MeshRenderer* light : lights) {
    PadFlash::Set(light, ColorRGBA::White());
    PadFlash::To(light, ColorRGBA::Black(), 0.2f, Ease::OutQuad);
  }
  Frames(30);
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

TEST_F(LaunchPadTest, ATrampolineBouncesOnceAndHoldsTheCameraHeight) {
  PlayLevel(kLevel);
  auto& trampoline = Feature<TrampolineController>("trampoline");
  Launch();
  ASSERT_TRUE(RunUntil([&] { return trampoline.isHit || Player().playerDied; }, 20.0));
  ASSERT_FALSE(Player().playerDied);
  const Vec3 bounce = Body().Velocity();
  EXPECT_GT(bounce.y, 5.0f);
  // A second hit: no bounce.
  Body().SetVelocity(Vec3{0.0f, 0.0f, 3.0f});
  trampoline.DoHit(&Player());
  EXPECT_EQ(Body().Velocity(), (Vec3{0.0f, 0.0f, 3.0f}));
}

TEST_F(LaunchPadTest, TheElevatorCarriesTheBallUpOnceAndReleasesItAlongTheArrivalEnd) {
  PlayLevel(kLevel);
  auto& elevator = Feature<ElevatorController>("elevator");
  Launch();
  ASSERT_TRUE(RunUntil([&] { return elevator.playerIsCaptured || Player().playerDied; }, 30.0));
  ASSERT_FALSE(Player().playerDied);
  EXPECT_TRUE(Body().IsKinematic());
  EXPECT_EQ(Emission(elevator.pad).a, 1.0f);
  // The ride: the ball rises with the platform and is released at the top along +Z.
  ASSERT_TRUE(RunUntil([&] { return !Body().IsKinematic(); }, elevator.elevatorDuration + 1.0));
  EXPECT_NEAR(Body().Position().y, elevator.endPosition->Position().y + 0.5f, 0.1f);
  EXPECT_NEAR(Body().Velocity().z, elevator.releaseVelocity, 0.5f);
  EXPECT_NEAR(Body().Velocity().x, 0.0f, 0.01f);
  EXPECT_EQ(Body().Owner().Parent(), GetScene().Find("PlayerRig"));
  EXPECT_FALSE(Player().playerDied);
  // A second visit lights the pad but starts no ride.
  Collider* body = Body().GetComponent<Collider>();
  elevator.OnTriggerEntry(*body);
  Body().SetPosition(elevator.elevatorPlatform->Position() + Vec3{0.0f, 0.5f, 0.0f});
  elevator.OnUpdate();
  EXPECT_FALSE(Body().IsKinematic());
  ASSERT_TRUE(RunUntil([&] { return Player().playerWon || Player().playerDied; }, 30.0));
  EXPECT_TRUE(Player().playerWon);
}

TEST_F(LaunchPadTest, ABallOffTheElevatorsCentreIsNotCaptured) {
  PlayLevel(kLevel);
  auto& elevator = Feature<ElevatorController>("elevator");
  Collider* body = Body().GetComponent<Collider>();
  elevator.OnTriggerEntry(*body);
  Body().SetPosition(elevator.elevatorPlatform->Position() + Vec3{0.15f, 0.5f, 0.0f});
  elevator.OnUpdate();
  EXPECT_FALSE(elevator.playerIsCaptured);
  Body().SetPosition(elevator.elevatorPlatform->Position() + Vec3{0.05f, 0.5f, 0.05f});
  elevator.OnUpdate();
  EXPECT_TRUE(elevator.playerIsCaptured);
}

// A frame only samples the ball's path: a ball that crosses a pad's centre between two looks (a
// slow frame, a fast ball) has reached it, while one that passes beside it has not.
struct PassCase {
  const char* what;
  float side;     // the path's distance beside the centre
  float before;   // where the first look sees the ball, along the track before the centre
  float after;    // and where the second sees it, past the centre
  bool crosses;   // whether the path comes level with the centre
};

class PadPassTest : public LaunchPadTest, public ::testing::WithParamInterface<PassCase> {
 protected:
  // Enters the pad's volume at the first place, looks once at the second, and says whether the
  // pad took the ball.
  template <class Pad>
  bool Pass(Pad& pad, const Vec3& centre, const std::function<bool()>& taken) {
    const PassCase c = GetParam();
    Collider* body = Body().GetComponent<Collider>();
    Body().SetPosition(centre + Vec3{c.side, 0.5f, -c.before});
    pad.OnTriggerEntry(*body);
    Body().SetPosition(centre + Vec3{c.side, 0.5f, c.after});
    pad.OnUpdate();
    return taken();
  }
};

TEST_P(PadPassTest, TheElevatorCapturesABallWhosePathCrossesItsCentre) {
  PlayLevel(kLevel);
  auto& elevator = Feature<ElevatorController>("elevator");
  EXPECT_EQ(Pass(elevator, elevator.elevatorPlatform->Position(), [&] { return elevator.playerIsCaptured; }),
            GetParam().crosses && std::fabs(GetParam().side) <= elevator.minPlayerCaptureDistance);
}

TEST_P(PadPassTest, TheJumpPadThrowsABallWhosePathCrossesItsCentre) {
  PlayLevel(kLevel);
  auto& jumper = Feature<JumperController>("jumpPad");
  EXPECT_EQ(Pass(jumper, jumper.Owner().Position(), [&] { return !jumper.isTrackingPlayer; }),
            GetParam().crosses && std::fabs(GetParam().side) <= jumper.minJumpTriggerDistance);
}

INSTANTIATE_TEST_SUITE_P(Paths, PadPassTest,
                         ::testing::Values(PassCase{"centred_slow_frame", 0.0f, 0.3f, 0.3f, true},
                                           PassCase{"centred_still_short", 0.0f, 0.6f, -0.4f, false},
                                           PassCase{"beside_by_0_05", 0.05f, 0.5f, 0.5f, true},
                                           PassCase{"beside_by_0_2", 0.2f, 0.5f, 0.5f, true},
                                           PassCase{"beside_by_0_4", 0.4f, 0.5f, 0.5f, true}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.what); });

TEST_F(LaunchPadTest, AJumpSpotOffersTheJumpOnlyNearItsCentre) {
  PlayLevel(kLevel);
  SceneObject& spotObject = *GetScene().CreateObject("spot");
  spotObject.SetPosition(Vec3{0.0f, 0.0f, 5.0f});
  auto& spot = *spotObject.AddComponent<JumpSpotController>();
  Collider* body = Body().GetComponent<Collider>();
  spot.OnTriggerEntry(*body);
  EXPECT_EQ(Player().activeJumpSpot.Get(), &spot);
  struct Case { float x; bool canJump; };
  for (const Case c : {Case{0.5f, true}, Case{0.76f, false}, Case{0.0f, true}, Case{2.0f, false}}) {
    Body().SetPosition(Vec3{c.x, 3.0f, 5.0f});
    spot.OnUpdate();
    EXPECT_EQ(Player().canJump, c.canJump) << c.x;
  }
  spot.OnTriggerExit(*body);
  EXPECT_EQ(Player().activeJumpSpot.Get(), nullptr);
}

}  // namespace
}  // namespace rs::test
