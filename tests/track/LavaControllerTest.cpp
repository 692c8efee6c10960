/*
 * Plays a small lava level and checks what sinking does: the player's vertical offset falls at the
 * lava's fallVelocity, sunk items are hidden and then lost on leaving, and sinking too far kills.
 * SetUp starts the level and fetches the LavaController, so a test sets the rate and hands out
 * items before it calls Launch. Some tests let the ball roll into the lava, while the
 * parameterized ones call the player's enter and leave methods directly with a chosen depth. The
 * last test checks the defaults stored in the lava template.
 */
#include "support/FeatureLevelFixture.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Template.h"
#include "player/StackItemController.h"
#include "track/LavaController.h"

#include <cmath>
#include <string>

namespace rs::test {
namespace {

class LavaTest : public FeatureLevelFixture {
 protected:
  void SetUp() override {
    PlayLevel("tests/levels/lava_level.json");
    lava_ = Find("lava").GetComponent<LavaController>();
  }
  // A null item or one without a MeshRenderer counts as shown, so HiddenSlots counts only
  // renderers that exist and are switched off.
  static bool ItemShown(SceneObject* item) {
    const auto* renderer = item != nullptr ? item->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    return renderer == nullptr || renderer->Enabled();
  }
  int HiddenSlots() {
    int hidden = 0;
    for (int i = 0; i < Stack().activeItemsCount; ++i) hidden += ItemShown(Stack().SlotItem(i)) ? 0 : 1;
    return hidden;
  }
  LavaController* lava_ = nullptr;
};

TEST_F(LavaTest, BallSinksAtTheLavasRateWithTheFireUnderItAndLeavesWithTheItemsLeft) {
  lava_->fallVelocity = 2.0f;
  GiveItems(8);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Player().isInLava; }, 6.0));
  EXPECT_EQ(SoundCount("LavaHit"), 1);
  EXPECT_FLOAT_EQ(Player().lavaFallVelocity, 2.0f);
  EXPECT_EQ(Player().activeLavaController.Get(), lava_);
  SceneObject* fire = lava_->fireParticles.Get();
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->ActiveSelf());

  // The offset is negative while sinking and may already have moved when RunUntil returns, so the
  // test compares a difference: 0.5 s at 2 units a second gives -1.0.
  const float offset = Player().verticalOffsetAmount;
  Seconds(0.5);
  EXPECT_NEAR(Player().verticalOffsetAmount - offset, -1.0f, 0.05f) << "two units a second";
  const Vec3 anchor = Player().slideAnchor->Position();
  EXPECT_NEAR(fire->Position().x, anchor.x, 1e-3f);
  EXPECT_NEAR(fire->Position().z, anchor.z, 0.2f) << "the fire follows the ball";
  ASSERT_TRUE(RunUntil([&] { return !Player().isInLava || Player().playerDied; }, 6.0));
  EXPECT_FALSE(Player().playerDied);
  const int sunk = 8 - Stack().activeItemsCount;
  EXPECT_GE(sunk, 1) << "the sunk items are lost";
  EXPECT_EQ(Player().verticalOffsetAmount, 0.0f);
  EXPECT_EQ(HiddenSlots(), 0) << "the items left are all shown";
  EXPECT_FALSE(lava_->fireTrackingEnabled);
  Seconds(2.1);
  EXPECT_FALSE(fire->ActiveSelf()) << "the fire goes out two seconds after the ball left";
}

// With one item and 6 units a second the depth outruns the stack before the ball gets across.
// Death has to end the lava state too, and the lost sound may play only once.
TEST_F(LavaTest, SinkingPastTheStackKills) {
  lava_->fallVelocity = 6.0f;
  GiveItems(1);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Player().playerDied; }, 8.0));
  EXPECT_FALSE(Player().isInLava);
  EXPECT_EQ(SoundCount("PlayerLost"), 1);
}

TEST_F(LavaTest, ItemsSinkingAUnitBelowTheBodyAreHidden) {
  GiveItems(4);
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Player().isInLava; }, 6.0));
  // Sunk by 2.6 units the ball item and the lowest slot lie more than a unit below the body.
  Player().verticalOffsetAmount = -2.6f;
  // The depth is set by hand, so frames must run for the renderers to follow it. Slot 3, the last
  // of the four, is still high enough to stay shown.
  Frames(2);
  EXPECT_FALSE(ItemShown(Stack().BallItem()));
  EXPECT_FALSE(ItemShown(Stack().SlotItem(0)));
  EXPECT_TRUE(ItemShown(Stack().SlotItem(3)));
}

struct LeaveCase {
  const char* name;
  int items;
  // Depth as a positive number; the test negates it to get verticalOffsetAmount.
  float sunk;
  bool dies;
  // Items expected to remain, compared only when the player survives.
  int left;
};

class LeaveLavaTest : public LavaTest, public ::testing::WithParamInterface<LeaveCase> {};

// Two items at depth 1.4 leave one. With an empty stack 0.4 is survived and 0.6 is fatal, so a
// bare ball's limit lies between those depths.
TEST_P(LeaveLavaTest, LeavingCostsTheSunkItems) {
  const LeaveCase& c = GetParam();
  GiveItems(c.items);
  Launch();
  Seconds(1.5);  // past the first moment's protection
  Player().PlayerEnteredLava(lava_);
  Player().verticalOffsetAmount = -c.sunk;
  Player().PlayerLeftLava(true);
  EXPECT_EQ(Player().playerDied, c.dies);
  if (!c.dies) EXPECT_EQ(Stack().activeItemsCount, c.left);
}

INSTANTIATE_TEST_SUITE_P(Depths, LeaveLavaTest,
                         ::testing::Values(LeaveCase{"TwoItemsSunkOneAndAHalf", 2, 1.4f, false, 1},
                                           LeaveCase{"BareBallSunkLittle", 0, 0.4f, false, 0},
                                           LeaveCase{"BareBallSunkMore", 0, 0.6f, true, 0}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(LavaTest, LavaTemplateLoadsWithItsDefaults) {
  std::string error;
  const Template* source = library_.LoadTemplate("templates/features/lava.json", error);
  ASSERT_NE(source, nullptr) << error;
  const auto* lava = source->Root().GetComponent<LavaController>();
  ASSERT_NE(lava, nullptr);
  EXPECT_FLOAT_EQ(lava->fallVelocity, 3.0f);
  EXPECT_TRUE(lava->fireParticles);
}

}  // namespace
}  // namespace rs::test
