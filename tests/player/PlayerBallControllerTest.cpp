/*
 * Plays small test levels and checks what happens when the player's ball touches pickups, chests,
 * steps, barriers, gaps and coins. Some tests launch the ball and let physics report the contacts;
 * others pass a collider straight to the ball's trigger hook, which isolates the response from
 * movement and timing. Items are given before the touch, because the number carried decides
 * whether an obstacle is paid for or kills. Outcomes are read from the stack count, the level's
 * coin count, the recorded sounds and haptics, and the body's position.
 */
#include "support/FeatureLevelFixture.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Time.h"
#include "player/CurveBoundaryTriggerController.h"
#include "player/StackPickupItemController.h"
#include "player/StackStepDownController.h"
#include "track/DirectionCorrectionController.h"
#include "track/EndPlatformController.h"
#include "track/LavaController.h"
#include "track/MinimumVelocityController.h"
#include "track/SpeedBoostController.h"
#include "track/TrackGapCapturerController.h"
#include "track/YAxisLockController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace rs::test {
namespace {

// ---- pickups and chests ----------------------------------------------------------------------

class PickupTest : public FeatureLevelFixture {
 protected:
  // The level is loaded but not launched, so tests that report a touch by hand start with the ball
  // at rest.
  void SetUp() override { PlayLevel("tests/levels/pickup_level.json"); }
  Collider& PickupCollider(const char* name) { return *Find(name).GetComponent<Collider>(); }
};

TEST_F(PickupTest, PoolHoldsOneItemForEveryPickupAndChestEntryDirectlyUnderTheTrack) {
  // The starting ball, two pickups and five chest entries; the pickup nested under a container
  // gets nothing.
  EXPECT_EQ(Game().stackItemMeshPool.size(), 8u);
  // An item counts as waiting until it is instantiated. The starting ball already is, which leaves
  // 8 - 1 = 7.
  int waiting = 0;
  for (const auto& item : Game().stackItemMeshPool) waiting += item->instantiated ? 0 : 1;
  EXPECT_EQ(waiting, 7);
}

TEST_F(PickupTest, PickupAddsOneItemAndItsPointsOnceAndFliesIntoTheBall) {
  Launch();
  // The count rises at the touch, while the pickup object itself lives on for its flight, so the
  // checks below separate the award from the disappearance.
  ASSERT_TRUE(RunUntil([&] { return Stack().activeItemsCount == 1; }, 6.0));
  EXPECT_EQ(BallType(), StackItemMeshType::BallRed);
  EXPECT_EQ(Game().LevelCoinCount(), 1);
  EXPECT_EQ(SoundCount("StackItemPickedUp"), 1);
  EXPECT_EQ(HapticCount(HapticKind::SoftImpact), 1);
  EXPECT_LT(Player().verticalOffsetAmount, 0.0f) << "the slide control dips as the item arrives";
  // The ball stays inside the pickup's volume for several more steps: nothing more is added.
  Frames(6);
  EXPECT_EQ(Stack().activeItemsCount, 1);
  EXPECT_EQ(Game().LevelCoinCount(), 1);
  Frames(10);
  EXPECT_FALSE(GetScene().Find("pickupRed")) << "the pickup flew into the ball and is gone";

  ASSERT_TRUE(RunUntil([&] { return Stack().activeItemsCount == 2; }, 6.0));
  EXPECT_EQ(BallType(), StackItemMeshType::GemBlue) << "the newest item is the ball";
  EXPECT_EQ(Game().LevelCoinCount(), 2);
}

TEST_F(PickupTest, EntryReportedAgainAfterAnExitPaysOutOnce) {
  // A pair that flickers in and out within a step, or is reported twice, counts once.
  Collider& pickup = PickupCollider("pickupRed");
  // No frame runs between these calls, so the second entry arrives before the first pickup has
  // finished its flight and must be recognised as the same one.
  Ball().OnTriggerEntry(pickup);
  Ball().OnTriggerExit(pickup);
  Ball().OnTriggerEntry(pickup);
  Frames(1);
  EXPECT_EQ(Stack().activeItemsCount, 1);
  EXPECT_EQ(Game().LevelCoinCount(), 1);
  EXPECT_EQ(SoundCount("StackItemPickedUp"), 1);
}

TEST_F(PickupTest, FullStackRefusesThePickupAndLeavesItWhereItLies) {
  GiveItems(Stack().Capacity());
  ASSERT_EQ(Stack().activeItemsCount, Stack().Capacity());
  Ball().OnTriggerEntry(PickupCollider("pickupRed"));
  // A pickup that is taken disappears within about 16 frames in the test above, so 20 frames are
  // enough to show that this one was refused.
  Frames(20);
  EXPECT_EQ(Stack().activeItemsCount, Stack().Capacity());
  EXPECT_EQ(Game().LevelCoinCount(), 0);
  EXPECT_EQ(SoundCount("StackItemPickedUp"), 0);
  EXPECT_TRUE(GetScene().Find("pickupRed"));
}

TEST_F(PickupTest, PickupWithoutAPooledItemIsIgnored) {
  // The item a pickup adds comes from the pool built for the level, and this pickup has no entry
  // there, so the touch must leave stack and sounds unchanged.
  Ball().OnTriggerEntry(PickupCollider("pickupInside"));
  Frames(20);
  EXPECT_EQ(Stack().activeItemsCount, 0);
  EXPECT_EQ(SoundCount("StackItemPickedUp"), 0);
}

TEST_F(PickupTest, ChestThrowsTheBallUpOpensAndReleasesItsItemsInOrderAQuarterSecondApart) {
  auto* chest = Find("chest").GetComponent<StackPickupItemController>();
  ASSERT_EQ(chest->chestContents.size(), 5u);
  SceneObject* glow = chest->glowingOrb.Get();
  ASSERT_NE(glow, nullptr);
  // The glow is off and the flare on while the chest is closed; the touch below switches the glow
  // on at once, before a frame has run.
  EXPECT_FALSE(glow->ActiveSelf());
  EXPECT_TRUE(chest->flareParticles->ActiveSelf());

  Ball().OnTriggerEntry(*Find("chest").GetComponent<Collider>());
  EXPECT_EQ(SoundCount("ChestHit"), 1);
  EXPECT_EQ(HapticCount(HapticKind::HeavyImpact), 1);
  EXPECT_TRUE(glow->ActiveSelf());
  // The throw shows in the body's velocity after one frame, which is also why the frame counter
  // below starts at 1.
  Frames(1);
  EXPECT_GT(Body().Velocity().y, 1.0f) << "the chest throws the ball up";
  EXPECT_LT(Body().Velocity().y, 20.0f) << "...without flinging it out of the level";

  // The items arrive 15, 30, 45, 60 and 75 frames of 1/60 s after the touch, even with the game frozen.
  Time::SetTimeScale(0.0f);
  std::vector<StackItemMeshType> balls;
  int elapsed = 1;
  for (int i = 1; i <= 5; ++i) {
    // Each item is checked on both sides of its due frame: the first at frames 13 and 16, the
    // second at 28 and 31. For the second, 30 - 2 - 16 = 12 frames are run here and 3 more after
    // the check.
    Frames(15 * i - 2 - elapsed);
    EXPECT_EQ(Stack().activeItemsCount, i - 1) << "item " << i << " not before its time";
    Frames(3);
    elapsed = 15 * i + 1;
    EXPECT_EQ(Stack().activeItemsCount, i);
    // The newest item becomes the ball, so reading the ball's type after each arrival records the
    // release order.
    balls.push_back(BallType());
  }
  // The time scale is static and would stay at zero for everything that follows, so it is put back
  // before the long wait.
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(balls, chest->chestContents);
  EXPECT_EQ(SoundCount("StackItemPickedUp"), 5);
  EXPECT_EQ(Game().LevelCoinCount(), 5);
  Seconds(10.0);
  EXPECT_FALSE(GetScene().Find("chest")) << "an opened chest is gone ten seconds later";
}

// ---- steps -----------------------------------------------------------------------------------

class StepTest : public FeatureLevelFixture {
 protected:
  void SetUp() override {
    PlayLevel("tests/levels/step_level.json");
    // The lookup has to come after the level is loaded, since the step is an object of that level.
    step_ = Find("step").GetComponent<StackStepDownController>();
  }
  // Borrowed from the loaded level, which owns the component; valid while that level exists.
  StackStepDownController* step_ = nullptr;
};

struct StepCase {
  const char* name;
  int items;
  bool survives;
  // Items expected on the stack afterwards, compared for surviving cases alone because the test
  // returns early after a death.
  int left;
};

class StepHeightTest : public StepTest, public ::testing::WithParamInterface<StepCase> {};

// Three items minus the two for the step leave one, and two leave the bare ball. With one item the
// step cannot be paid, so the ball dies and the step stays unhit.
TEST_P(StepHeightTest, StepOfTwoCostsTwoItemsOrKills) {
  const StepCase& c = GetParam();
  GiveItems(c.items);
  Launch();
  ASSERT_TRUE(RunPast(11.0f));
  Frames(30);
  EXPECT_EQ(Player().playerDied, !c.survives);
  EXPECT_EQ(SoundCount("WallHit"), 1);
  if (!c.survives) {
    EXPECT_FALSE(step_->isHit);
    return;
  }
  EXPECT_EQ(Stack().activeItemsCount, c.left);
  EXPECT_EQ(Game().LevelCoinCount(), 2) << "the ball and the item above it stay behind and score";
  EXPECT_GT(Body().Position().y, 2.0f) << "the body rolls on at the upper level";
  EXPECT_TRUE(step_->isHit);
  // A step that has been paid for swaps its colliders: the initial one is switched off and the
  // secondary object becomes active.
  EXPECT_FALSE(step_->InitialStep->GetComponent<Collider>()->Enabled());
  EXPECT_TRUE(step_->SecondaryCollider->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Stacks, StepHeightTest,
                         ::testing::Values(StepCase{"ThreeItemsLeaveOne", 3, true, 1},
                                           StepCase{"TwoItemsLeaveTheBareBall", 2, true, 0},
                                           StepCase{"OneItemIsTooFew", 1, false, 1}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(StepTest, StepTooTallWithinTheGracePeriodIsIgnored) {
  // The period far exceeds the run, so the hit is sure to fall inside it. No items are given,
  // which makes a step of two too tall.
  Player().durationToPreventDeath = 60.0f;
  Launch();
  ASSERT_TRUE(RunUntil([&] { return SoundCount("WallHit") == 1; }, 8.0));
  Frames(10);
  EXPECT_FALSE(Player().playerDied);
  EXPECT_FALSE(step_->isHit) << "the dispatch stops at the ignored death";
  // Body height tells the levels apart: below 1 it is still on the lower track, while a climbed
  // step leaves it above 2.
  EXPECT_LT(Body().Position().y, 1.0f);
}

TEST_F(StepTest, StepNotAheadOfTheRaysIsIgnored) {
  // The ball waits ten units before the step: its forward rays reach three.
  GiveItems(3);
  // Reported by hand without launching, so the distance to the step stays too great for the rays
  // and the entry alone must not cost items.
  Ball().OnTriggerEntry(*step_->InitialStep->GetComponent<Collider>());
  EXPECT_EQ(SoundCount("WallHit"), 0);
  EXPECT_EQ(Stack().activeItemsCount, 3);
}

// ---- barriers and gaps -----------------------------------------------------------------------

struct ObstacleCase {
  const char* name;
  const char* obstacle;  // the one left active
  int items;
  bool survives;
  // Tells two deaths at the gap apart: one item against a gap of two gives one heavy impact, while
  // an empty stack gives none.
  int heavyImpacts;
};

class ObstacleTest : public FeatureLevelFixture, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleTest, FollowsTheItemCount) {
  const ObstacleCase& c = GetParam();
  PlayLevel("tests/levels/barrier_gap_level.json");
  // The level holds both obstacles, and the other one would take items or kill too, so it is
  // switched off before the launch.
  Find(std::string(c.obstacle) == "barrier" ? "gap" : "barrier").SetActive(false);
  GiveItems(c.items);
  Launch();
  // The gap lies further down the track than the barrier, hence the greater distance and the
  // longer limit. The frames after it let a fall or a death play out.
  ASSERT_TRUE(RunPast(std::string(c.obstacle) == "barrier" ? 8.0f : 24.0f, 20.0));
  Frames(60);
  EXPECT_EQ(Player().playerDied, !c.survives);
  EXPECT_EQ(HapticCount(HapticKind::HeavyImpact), c.heavyImpacts);
  if (c.survives) {
    EXPECT_EQ(Stack().activeItemsCount, 0);
    EXPECT_GT(Body().Position().y, 0.3f) << "the ball rolls on at track level";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ObstacleTest,
    ::testing::Values(ObstacleCase{"BarrierOfTwoWithTwo", "barrier", 2, true, 0},
                      ObstacleCase{"BarrierOfTwoWithOne", "barrier", 1, false, 0},
                      ObstacleCase{"GapOfTwoWithTwo", "gap", 2, true, 0},
                      ObstacleCase{"GapOfTwoWithOne", "gap", 1, false, 1},
                      ObstacleCase{"GapOfTwoWithNone", "gap", 0, false, 0}),
    [](const ::testing::TestParamInfo<ObstacleCase>& info) { return std::string(info.param.name); });

TEST_F(FeatureLevelFixture, BarrierScoresWhatItKnocksOffAndActsOnce) {
  PlayLevel("tests/levels/barrier_gap_level.json");
  GiveItems(3);
  Collider& barrier = *Find("barrier").GetComponent<Collider>();
  Ball().OnTriggerEntry(barrier);
  // The barrier switches its own collider off when hit, which keeps it from charging a second
  // time. It took two of the three items, and both score.
  EXPECT_FALSE(barrier.Enabled());
  EXPECT_EQ(Stack().activeItemsCount, 1);
  EXPECT_EQ(Game().LevelCoinCount(), 2);
  EXPECT_EQ(SoundCount("WallHit"), 1);
  EXPECT_EQ(HapticCount(HapticKind::MediumImpact), 1);
}

TEST_F(FeatureLevelFixture, GapBelowTheBallDoesNothing) {
  PlayLevel("tests/levels/barrier_gap_level.json");
  auto* gap = Find("gap").GetComponent<TrackGapCapturerController>();
  // Puts the capture point below the ball before the touch. The gap then takes no items and leaves
  // its second stage collider inactive, although two items would have been enough to pay for it.
  gap->capturingTrackCenterPoint->SetPosition(Vec3{0.0f, -0.2f, 20.0f});
  GiveItems(2);
  Ball().OnTriggerEntry(*gap->captureMesh->Owner().GetComponent<Collider>());
  EXPECT_EQ(Stack().activeItemsCount, 2);
  EXPECT_FALSE(gap->stage2Collider->ActiveSelf());
}

// ---- what the two trigger hooks hear ------------------------------------------------------------

// One volume of each kind the ball's trigger or the body's own collider acts on, and plain ones.
struct HearingCase {
  const char* name;
  // Turns a bare trigger volume into the kind under test by adding a component or setting a tag.
  std::function<void(SceneObject&)> make;
  bool ballHears;
  bool bodyHears;
};

class HearingTest : public FeatureLevelFixture, public ::testing::WithParamInterface<HearingCase> {};

// Asks both filters about the same collider directly, with no contact needed. The volume sits 20
// units behind the origin, clear of the track features ahead.
TEST_P(HearingTest, EachHookHearsWhatItActsOnWhateverItsState) {
  PlayLevel("tests/levels/barrier_gap_level.json");
  SceneObject* volume = GetScene().CreateObject("volume");
  volume->SetPosition(Vec3{0.0f, 0.0f, -20.0f});
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  GetParam().make(*volume);
  EXPECT_EQ(Ball().HearsTriggerOf(*box), GetParam().ballHears);
  EXPECT_EQ(Player().HearsTriggerOf(*box), GetParam().bodyHears);
}

// Builds a maker that adds a T with its default settings, for kinds that are recognised by their
// component.
template <class T>
std::function<void(SceneObject&)> With() {
  return [](SceneObject& o) { o.AddComponent<T>(); };
}
// The lambda keeps the pointer and not a copy of the text, so the tag must outlive it; the string
// literals passed below do.
std::function<void(SceneObject&)> Tagged(const char* tag) {
  return [tag](SceneObject& o) { o.SetTag(tag); };
}

// No row is heard by both hooks, so a volume is handled by one of them at most. The disabled step
// is still heard: the filter goes by kind, and state is left to the handler.
INSTANTIATE_TEST_SUITE_P(
    Volumes, HearingTest,
    ::testing::Values(HearingCase{"Plain", [](SceneObject&) {}, false, false},
                      HearingCase{"Scenery", With<MeshRenderer>(), false, false},
                      HearingCase{"OtherTag", Tagged("Untouchable"), false, false},
                      HearingCase{"Coin", Tagged("Coin"), true, false},
                      HearingCase{"Barrier", Tagged("RotatorBarrier2"), true, false},
                      HearingCase{"PreserveVelocity", Tagged("PreserveVelocity"), true, false},
                      HearingCase{"DisableRotationTracking", Tagged("DisableRotationTracking"), true, false},
                      HearingCase{"Pickup", With<StackPickupItemController>(), true, false},
                      HearingCase{"DisabledStep",
                                  [](SceneObject& o) { o.AddComponent<StackStepDownController>()->disabled = true; },
                                  true, false},
                      HearingCase{"EndPlatform", With<EndPlatformController>(), true, false},
                      HearingCase{"Lava", With<LavaController>(), true, false},
                      HearingCase{"Gap", With<TrackGapCapturerController>(), true, false},
                      HearingCase{"SpeedBoost", With<SpeedBoostController>(), true, false},
                      HearingCase{"HeightLock", With<YAxisLockController>(), false, true},
                      HearingCase{"CourseCorrector", With<DirectionCorrectionController>(), false, true},
                      HearingCase{"CurveBoundary", With<CurveBoundaryTriggerController>(), false, true},
                      HearingCase{"MinimumVelocity", With<MinimumVelocityController>(), false, true}),
    [](const ::testing::TestParamInfo<HearingCase>& info) { return std::string(info.param.name); });

// ---- coins --------------------------------------------------------------------------------------

// A collected coin rises from where it was touched; it shrinks away once the camera, which follows
// at about the height the coin rises to, comes near, so it never fills the view.
TEST_F(FeatureLevelFixture, CollectedCoinRisesAndShrinksAwayBeforeTheCameraReachesIt) {
  PlayLevel("tests/levels/step_level.json");
  GiveItems(3);
  std::string error;
  const Template* coinTemplate = library_.LoadTemplate("templates/coins/coin.json", error);
  ASSERT_NE(coinTemplate, nullptr) << error;
  // Placed on the ball's straight path, four units along, so the launched ball collects it through
  // a real contact.
  SceneObject* coin = GetScene().Instantiate(*coinTemplate, Vec3{0.0f, 0.5f, 4.0f}, Quat{1.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_NE(coin, nullptr);
  const Ref<SceneObject> coinRef(coin);
  const SceneObject& camera = *GetScene().Find("Main Camera");
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Game().LevelCoinCount() == 1; }, 6.0));
  const Vec3 touched = coin->Position();
  float highest = touched.y;
  float nearestWhole = 1e9f;  // the camera's nearest approach while the coin is at full size
  int frames = 0;
  // Ends when the coin is destroyed or switched off, or after 120 frames. A count below 120
  // therefore means that it disappeared in time.
  for (; frames < 120 && coinRef.Get() != nullptr && coinRef->ActiveSelf(); ++frames) {
    Frames(1);
    const Vec3 p = coin->Position();
    EXPECT_NEAR(p.x, touched.x, 1e-4f);
    EXPECT_NEAR(p.z, touched.z, 1e-4f) << "the coin rises where it was touched";
    highest = std::max(highest, p.y);
    // Frames in which the coin has begun to shrink are left out, since a small coin close to the
    // camera is allowed.
    if (coin->LocalScale().x > 0.99f) nearestWhole = std::min(nearestWhole, glm::length(p - camera.Position()));
  }
  EXPECT_LT(frames, 120) << "the coin is gone within two seconds";
  EXPECT_GT(highest - touched.y, 1.5f) << "it rose well clear of the ball first";
  // The upper bound keeps the rise near the height at which the camera follows; with the lower
  // bound the coin must climb between 1.5 and 3.4 units.
  EXPECT_LT(highest - touched.y, 3.4f);
  EXPECT_GT(nearestWhole, 3.7f) << "the camera never comes near a coin at full size";
  EXPECT_EQ(Game().LevelCoinCount(), 1);
}

// ---- two features in one physics step --------------------------------------------------------

TEST_F(FeatureLevelFixture, TwoFeaturesTouchedInOneStepBothApply) {
  PlayLevel("tests/levels/barrier_gap_level.json");
  Collider& barrier = *Find("barrier").GetComponent<Collider>();
  // One item and the pickup beside the barrier make the two that the barrier takes.
  GiveItems(1);
  std::string error;
  const Template* pickup = library_.LoadTemplate("templates/features/pickup.json", error);
  ASSERT_NE(pickup, nullptr) << error;
  SceneObject* placed = GetScene().Instantiate(*pickup, &Find("track"));
  Frames(1);
  // This pickup joined after the level was loaded, so its pool item is added by hand; without one
  // the pickup would be ignored.
  Game().InstantiateNewStackItemMesh(StackItemMeshType::BallRed, false, false);
  // No frame runs between the two touches. The pickup raises the count from 1 to 2 and the barrier
  // takes 2, leaving 0; with the single item the barrier would kill.
  Ball().OnTriggerEntry(*placed->GetComponent<Collider>());
  Ball().OnTriggerEntry(barrier);
  EXPECT_FALSE(Player().playerDied);
  EXPECT_EQ(Stack().activeItemsCount, 0);
  EXPECT_EQ(Sounds().back(), "WallHit");
}

TEST_F(FeatureLevelFixture, FeaturesEnteredInOneStepActInTheDispatchOrder) {
  // The barrier joined the world before the pickup that shares its spot, so the physics system
  // reports it first; the pickup's row comes first, and its item is what pays the barrier.
  PlayLevel("tests/levels/touch_level.json");
  Launch();
  ASSERT_TRUE(RunPast(8.0f));
  EXPECT_FALSE(Player().playerDied);
  // No items were given at the start, so surviving with an empty stack means that the pickup's
  // item was added first and then spent on the barrier.
  EXPECT_EQ(Stack().activeItemsCount, 0);
  const std::vector<std::string> sounds = Sounds();
  const auto picked = std::find(sounds.begin(), sounds.end(), "StackItemPickedUp");
  const auto hit = std::find(sounds.begin(), sounds.end(), "WallHit");
  // Checked before the comparison because a missing pickup sound would leave the iterator at the
  // end, which has no meaningful place in the order.
  ASSERT_NE(picked, sounds.end());
  EXPECT_LT(picked, hit);
}

// ---- a thin feature passed between two physics steps ---------------------------------------

TEST_F(FeatureLevelFixture, AThinCoinPassedWhollyBetweenTwoStepsIsCollectedOnce) {
  PlayLevel("tests/levels/touch_level.json");
  Launch();
  // Gets the ball past the pickup and barrier near the start of this level, so their effects are
  // over before the coin count is taken.
  ASSERT_TRUE(RunPast(12.0f));
  const SceneObject& visual = Ball().Owner();
  const float coinZ = Find("thinCoin").Position().z;
  // Sent along at 20 units a second: a long frame of 8 steps carries it over 2.5 units.
  const auto fast = [&] { Body().SetVelocity(Vec3{0.0f, 0.0f, 20.0f}); };
  // The speed is set again at each check of the condition, so that it is still 20 when the ball
  // comes within two units of the coin.
  ASSERT_TRUE(RunUntil([&] { fast(); return visual.Position().z > coinZ - 2.0f; }, 2.0));
  fast();
  // Taken just before the long frame, because what was scored earlier in the level must not count
  // towards the coin.
  const int coins = Game().LevelCoinCount();
  const float before = visual.Position().z;
  // 20 units a second for 8/60 s is about 2.67 units. Starting a little under 2 units before the
  // coin, the ball ends more than half a unit beyond it.
  Hitch(8.0 / 60.0);
  const float after = visual.Position().z;
  // The ball visual (radius 0.5) lies wholly before the coin at one step and wholly past it at the next.
  ASSERT_LT(before + 0.5f, coinZ - 0.025f);
  // Together with the check before it this proves the setup: the ball needs 0.5 + 0.025 units of
  // clearance on each side, otherwise an ordinary overlap could have collected the coin.
  ASSERT_GT(after - 0.5f, coinZ + 0.025f);
  Frames(60);
  // The frames after the jump give a second report the chance to show up; exactly one more coin
  // and one sound rule it out.
  EXPECT_EQ(Game().LevelCoinCount(), coins + 1);
  EXPECT_EQ(SoundCount("CoinHit"), 1);
}

}  // namespace
}  // namespace rs::test
