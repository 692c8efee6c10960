/*
 * Builds stacks of items through AddItemToStack, takes them apart again with step hits or a
 * barrier in the track, and compares the stack, the ball and the dropped items with the expected
 * state. The ball is not counted in activeItemsCount, so a stack of n means n slots in use above
 * one more item that rolls. Slot 0 is the lowest, and new items enter at the bottom as the ball.
 * The last tests read an allocation counter around a stretch of play, so their setup has to finish
 * before the first reading.
 */
#include "support/PlayerFixture.h"

#include "level/LevelController.h"
#include "platform/core/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"
#include "player/StackItemController.h"
#include "player/StackItemMeshController.h"

namespace rs::test {
namespace {

class PlayerStackTest : public PlayerFixture {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so a test that depends
  // on the exact height checks activeItemsCount itself.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(Stack().AddItemToStack(NewItem(StackItemMeshType::GemRed)));
  }
  SceneObject& BallHolder() { return *Stack().playerBallTransform; }
  // Looks only at the level's direct children and keeps their order, which lets the tests address
  // drops by index. The returned vector allocates, so call it outside a measured stretch.
  std::vector<SceneObject*> DropParents() {
    std::vector<SceneObject*> found;
    SceneObject& level = Game().currentLevel->Owner();
    for (size_t i = 0; i < level.ChildCount(); ++i) {
      if (level.Child(i)->Name() == "dropParent") found.push_back(level.Child(i));
    }
    return found;
  }
};

TEST_F(PlayerStackTest, TheLevelLoadPlacesTheStartingItemAsTheBall) {
  ASSERT_NE(Stack().BallItem(), nullptr);
  EXPECT_EQ(Stack().BallItem()->GetComponent<StackItemMeshController>()->Type,
            Game().currentLevel->startingPlayerStackItemType);
  EXPECT_EQ(Stack().activeItemsCount, 0);
  EXPECT_EQ(Stack().trackPlayerModelToThisTransform.Get(), Stack().stackBase.Get());
}

// Heights are taken relative to the ball holder, so the test does not depend on where the ball
// rests on the track.
TEST_F(PlayerStackTest, AddingTenItemsRaisesTheColumnTheCharacterAndTheCamera) {
  SceneObject* firstBall = Stack().BallItem();
  Fill(10);
  Frames(1);
  ASSERT_EQ(Stack().activeItemsCount, 10);
  // The newest item is the ball; the first ball has been pushed to the top slot.
  EXPECT_EQ(Stack().SlotItem(9), firstBall);
  const float ballY = BallHolder().Position().y;
  for (int i = 0; i < 10; ++i) {
    SceneObject* item = Stack().SlotItem(i);
    ASSERT_NE(item, nullptr) << i;
    EXPECT_TRUE(item->ActiveInHierarchy()) << i;
    EXPECT_NEAR(item->Position().y - ballY, static_cast<float>(i + 1), 0.1f) << i;
  }
  for (int i = 10; i < Stack().Capacity(); ++i) EXPECT_FALSE(Stack().stackItems[i]->Owner().ActiveSelf()) << i;
  EXPECT_EQ(Stack().trackPlayerModelToThisTransform.Get(), Stack().stackItems[9]->top.Get());
  // The top slot's centre is 10 units above the ball, and the character stands 0.45 above that.
  EXPECT_NEAR(Stack().playerModelContainer->Position().y - ballY, 10.45f, 0.1f);
  // The camera target moves linearly with the count: for ten items y is 3 + 6.25 = 9.25 and z is
  // -7.75 - 9.0625 = -16.8125, while x stays centred.
  EXPECT_NEAR(Rig().targetCamPosition.y, 3.0f + 0.625f * 10.0f, 1e-5f);
  EXPECT_NEAR(Rig().targetCamPosition.z, -7.75f - 0.90625f * 10.0f, 1e-5f);
  EXPECT_EQ(Rig().targetCamPosition.x, 0.0f);
}

TEST_F(PlayerStackTest, AStepOfThreeLeavesSevenAndDropsThreeUnderDropParent) {
  Fill(10);
  // These pointers are taken before the hit because slot numbers shift by it: the ball and slots 0
  // and 1 go, slot 2 becomes the ball and slot 3 becomes slot 0.
  SceneObject* oldBall = Stack().BallItem();
  SceneObject* newBall = Stack().SlotItem(2);
  SceneObject* nowSlot0 = Stack().SlotItem(3);
  const float stackY = Stack().Owner().Position().y;
  const int coinsBefore = Game().LevelCoinCount();
  Stack().TriggerStepHit(3, 0.0f, true, false, false);
  EXPECT_EQ(Stack().activeItemsCount, 7);
  EXPECT_EQ(Stack().BallItem(), newBall);
  EXPECT_EQ(Stack().SlotItem(0), nowSlot0);
  // The stack rises one unit per lost item, the same three units that the item of slot 2 sat above
  // the old ball.
  EXPECT_NEAR(Stack().Owner().Position().y - stackY, 3.0f, 1e-4f);
  const std::vector<SceneObject*> drops = DropParents();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0]->ChildCount(), 3u);
  EXPECT_EQ(oldBall->Parent(), drops[0]);
  // The ball and the two lowest items score; the item that becomes the ball does not.
  EXPECT_EQ(Game().LevelCoinCount() - coinsBefore, 3);
}

// The limit case where the hit equals the count: with three items the old ball and slots 0 and 1
// leave, so slot 2 is still there to roll and the character goes back to following stackBase.
TEST_F(PlayerStackTest, TakingTheWholeStackMakesTheTopItemTheBall) {
  Fill(3);
  SceneObject* top = Stack().SlotItem(2);
  Stack().TriggerStepHit(3, 0.0f, false, true, false);
  EXPECT_EQ(Stack().activeItemsCount, 0);
  EXPECT_EQ(Stack().BallItem(), top);
  EXPECT_EQ(Stack().trackPlayerModelToThisTransform.Get(), Stack().stackBase.Get());
  // Hidden items stay under their dropParent, inactive.
  const std::vector<SceneObject*> drops = DropParents();
  ASSERT_EQ(drops.size(), 1u);
  for (size_t i = 0; i < drops[0]->ChildCount(); ++i) EXPECT_FALSE(drops[0]->Child(i)->ActiveSelf());
}

// An accepted item would become the ball, so an unchanged ball shows that the refused add left the
// stack alone.
TEST_F(PlayerStackTest, AFullStackIgnoresAnotherItem) {
  Fill(Stack().Capacity());
  StackItemMeshController* extra = NewItem();
  SceneObject* ball = Stack().BallItem();
  EXPECT_FALSE(Stack().AddItemToStack(extra));
  EXPECT_EQ(Stack().activeItemsCount, Stack().Capacity());
  EXPECT_EQ(Stack().BallItem(), ball);
}

// Even slots are turned 180 degrees about the up axis and odd ones are not. The turn is multiplied
// on the left, so it applies on top of the ball's rotation, about the world's up axis.
TEST_F(PlayerStackTest, SlotsRollWithTheBallEveryOtherOneTurned) {
  Fill(4);
  Launch();
  Seconds(0.5);
  const Quat ball = Player().playerBall->Rotation();
  for (int i = 0; i < 4; ++i) {
    const Quat slot = Stack().stackItems[i]->centerPoint->Rotation();
    const float expected = i % 2 == 0 ? 180.0f : 0.0f;
    EXPECT_NEAR(math::AngleBetween(slot, math::AngleAxis(expected, math::kUp) * ball), 0.0f, 0.05f) << i;
  }
}

// The parameter is the number of items carried into the barrier. WithParamInterface adds it to a
// fixture that already derives from the gtest base class.
class PlayerBarrierTest : public PlayerStackTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayerBarrierTest, ABarrierTallerThanTheStackKills) {
  const int carried = GetParam();
  Fill(carried);
  // A three-item barrier across the straight, well past the grace period's reach.
  SceneObject* barrier = engine_.GetScene().CreateObject("barrier", &Game().currentLevel->Owner());
  barrier->SetTag("RotatorBarrier3");
  barrier->SetPosition(Vec3{0.0f, 1.0f, 6.0f});
  auto* box = barrier->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  // Centred at y 1 and z 6, the box covers heights 0 to 2, x from -3 to 3 and z from 5.75 to 6.25.
  box->SetSize(Vec3{6.0f, 2.0f, 0.5f});
  Launch();
  Seconds(6.0);
  // A deadly hit leaves the stack as it was, so 2 stays 2. A survived one costs three items: 3
  // becomes 0 and 5 becomes 2.
  if (carried < 3) {
    EXPECT_TRUE(Player().playerDied);
    EXPECT_EQ(Stack().activeItemsCount, carried);
  } else {
    EXPECT_FALSE(Player().playerDied);
    EXPECT_EQ(Stack().activeItemsCount, carried - 3);
  }
  EXPECT_FALSE(box->Enabled());
}

// 0 and 2 fall short of the barrier, 3 just matches it and 5 leaves items over.
INSTANTIATE_TEST_SUITE_P(Carried, PlayerBarrierTest, ::testing::Values(0, 2, 3, 5));

TEST_F(PlayerStackTest, StepHitsInPlayAllocateNothing) {
  ASSERT_TRUE(AllocationCounter::Enabled());
  Fill(30);
  Launch();
  Seconds(0.5);
  // Filling, launching and the first half second come before this reading, so whatever they
  // allocate is not counted.
  const uint64_t before = AllocationCounter::Count();
  for (int hit = 0; hit < 5; ++hit) {
    Stack().TriggerStepHit(2, 0.0f, true, false, false);
    Frames(2);
  }
  Stack().TriggerStepHit(Stack().activeItemsCount, 0.0f, false, false, true);  // the whole stack at once
  Frames(2);
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  // Five hits of 2 bring 30 down to 20 and the last hit takes those 20, which gives six drop
  // parents: five with 2 children and one with 20.
  EXPECT_EQ(Stack().activeItemsCount, 0);
  const std::vector<SceneObject*> drops = DropParents();
  ASSERT_EQ(drops.size(), 6u);
  EXPECT_EQ(drops[0]->ChildCount(), 2u);
  EXPECT_EQ(drops[5]->ChildCount(), 20u);
  // Each parent starts where a new object would: at the level's origin, unturned.
  EXPECT_EQ(drops[0]->LocalPosition().x, 0.0f);
  EXPECT_EQ(drops[0]->LocalPosition().z, 0.0f);
  EXPECT_EQ(drops[5]->LocalRotation(), (Quat{1.0f, 0.0f, 0.0f, 0.0f}));
}

// Each slot has room for its item from the level's start: a column that grows deeper than ever
// before in play allocates nothing.
TEST_F(PlayerStackTest, StackingDeeperThanEverBeforeAllocatesNothing) {
  ASSERT_TRUE(AllocationCounter::Enabled());
  std::vector<StackItemMeshController*> items;
  // The items are created before the first reading, since making them and growing this vector
  // allocate; only the stacking itself is measured.
  for (int i = 0; i < 40; ++i) items.push_back(NewItem(StackItemMeshType::GemRed));
  Launch();
  Seconds(0.5);
  const uint64_t before = AllocationCounter::Count();
  const int carried = Stack().activeItemsCount;
  for (StackItemMeshController* item : items) ASSERT_TRUE(Stack().AddItemToStack(item));
  Frames(2);
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  EXPECT_EQ(Stack().activeItemsCount, carried + 40);
}

TEST_F(PlayerStackTest, ThePerFramePathOfAThirtyItemStackAllocatesNothing) {
  ASSERT_TRUE(AllocationCounter::Enabled());
  Fill(30);
  Launch();
  pointer_ = Vec2{400.0f, 300.0f};
  Press(pointer_.x, pointer_.y);
  Seconds(1.0);
  const uint64_t before = AllocationCounter::Count();
  for (int frame = 0; frame < 120; ++frame) {
    // The pointer sweeps from x 400 to 790 in steps of 10 and jumps back every 40 frames, so the
    // 120 frames contain three sweeps and steering stays busy while the count is taken.
    MoveTo(400.0f + static_cast<float>(frame % 40) * 10.0f, 300.0f);
    Frames(1);
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  EXPECT_FALSE(Player().playerDied);
}

}  // namespace
}  // namespace rs::test
