/*
 * Checks the game's reuse of effects and stack items during play. The coin and ball effects sit in
 * fixed rings that wrap to the oldest entry, while stack items wait in a growing pool until one of
 * the wanted kind is taken. One test counts allocations over a long run of coin hits, after a
 * warm-up.
 */
#include "support/GameFixture.h"

#include "platform/core/AllocationCounter.h"
#include "platform/sdk/Journal.h"
#include "player/StackItemMeshController.h"

namespace rs::test {
namespace {

using PoolsTest = GameFixture;

TEST_F(PoolsTest, CoinParticleRingWrapsAndRestartsTheFirst) {
  Boot();
  const auto& ring = Game().CoinParticles();
  // Coin i lands in slot i, so 25 hits fill the ring once and the next one returns to slot 0.
  for (int i = 0; i < 25; ++i) Game().ActivateNextCoinParticle(Vec3{static_cast<float>(i), 0, 0});
  for (const auto& particle : ring) EXPECT_TRUE(particle->ActiveSelf());
  Frames(2);
  // The 26th hit takes the first effect over while it may still play.
  Game().ActivateNextCoinParticle(Vec3{0, 7, 0});
  EXPECT_EQ(ring[0]->Position(), (Vec3{0, 7, 0}));
  EXPECT_TRUE(ring[0]->ActiveSelf());
  EXPECT_EQ(ring[1]->Position(), (Vec3{1, 0, 0}));
}

TEST_F(PoolsTest, BallParticleRingWrapsAndPlaysTheCrush) {
  Boot();
  const auto& ring = Game().BallParticles();
  // Eleven hits on ten slots: the last, at z = 10, reuses slot 0, and the sound still plays for
  // each hit.
  for (int i = 0; i < 11; ++i) Game().ActivateNextBallPointParticle(Vec3{0, 0, static_cast<float>(i)}, nullptr);
  EXPECT_EQ(ring[0]->Position(), (Vec3{0, 0, 10}));
  int crushes = 0;
  for (const std::string& e : JournalEvents()) crushes += e == "audio:Play" ? 1 : 0;
  EXPECT_EQ(crushes, 11);
}

TEST_F(PoolsTest, CollectingTwoHundredCoinsAllocatesNothing) {
  Boot();
  Frames(10);
  // The journal records in text; play itself must not allocate.
  Journal::SetCurrent(nullptr);
  // One round of each call first, so that first-use allocations fall before the count is taken.
  // This hit is why the total below is 201 and not 200.
  Game().OnCoinHit(1);
  Game().ActivateNextCoinParticle(Vec3{0});
  Game().PlayAudioEvent(AudioEvent::CoinHit);
  Frames(2);
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 200; ++i) {
    Game().OnCoinHit(1);
    Game().ActivateNextCoinParticle(Vec3{0, 0, static_cast<float>(i)});
    Game().PlayAudioEvent(AudioEvent::CoinHit);
    Frames(1);
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  EXPECT_EQ(Game().LevelCoinCount(), 201);
}

TEST_F(PoolsTest, StackItemPoolHandsOutWaitingItemsOfTheKindInOrder) {
  Boot();
  // The starting item is in the pool already, taken.
  ASSERT_EQ(Game().stackItemMeshPool.size(), 1u);
  EXPECT_TRUE(Game().stackItemMeshPool[0]->instantiated);
  // The only item is taken, so the pool answers null; it does not create one itself.
  EXPECT_EQ(Game().GetStackItemMeshFromPool(StackItemMeshType::BallBlue), nullptr);

  StackItemMeshController* a = Game().InstantiateNewStackItemMesh(StackItemMeshType::BallRed, false, false);
  StackItemMeshController* b = Game().InstantiateNewStackItemMesh(StackItemMeshType::BallRed, false, false);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->Owner().ActiveSelf());
  // Taking an item marks it and activates it, so the next request skips it and gets b, and a third
  // finds nothing.
  EXPECT_EQ(Game().GetStackItemMeshFromPool(StackItemMeshType::BallRed), a);
  EXPECT_TRUE(a->instantiated);
  EXPECT_TRUE(a->Owner().ActiveSelf());
  EXPECT_EQ(Game().GetStackItemMeshFromPool(StackItemMeshType::BallRed), b);
  EXPECT_EQ(Game().GetStackItemMeshFromPool(StackItemMeshType::BallRed), nullptr);
}

TEST_F(PoolsTest, KindWithoutTemplateAddsNothing) {
  Boot();
  const size_t before = Game().stackItemMeshPool.size();
  // Orb plasma has no template in this scene; the call must return null without leaving an empty
  // entry in the pool.
  EXPECT_EQ(Game().InstantiateNewStackItemMesh(StackItemMeshType::OrbPlasma, false, false), nullptr);
  EXPECT_EQ(Game().stackItemMeshPool.size(), before);
}

}  // namespace
}  // namespace rs::test
