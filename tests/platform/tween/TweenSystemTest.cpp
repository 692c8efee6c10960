/*
 * Exercises the pool of tween records and the lifetime of handles. Tweens are started through the
 * static Tween functions and advanced by the fixture's Frames, 0.25 s a frame. Some cases put a
 * second TweenSystem in front of the fixture's own, which shows that new tweens go to the system
 * made last and that a handle dies with its system.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/core/AllocationCounter.h"
#include "platform/tween/Tween.h"
#include "support/TweenFixture.h"

#include <memory>
#include <vector>

namespace rs {
namespace {

class TweenSystemTest : public test::TweenFixture {};

TEST_F(TweenSystemTest, PlayReusesFreedRecordsWithoutAllocating) {
  std::vector<std::unique_ptr<SceneObject>> unused;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 200; ++i) objects.push_back(&Make());
  float sink = 0.0f;
  auto startWave = [&] {
    for (SceneObject* o : objects) {
      Tween::LocalMove(*o, {1, 2, 3}, 0.25f).SetEase(Ease::OutBack).OnComplete([o, &sink] { sink += o->LocalPosition().x; });
      Tween::Float(0.0f, 1.0f, 0.25f, [&sink](float v) { sink += v; });
    }
    Tween::Sequence().AppendInterval(0.1f).AppendCall([&sink] { sink += 1.0f; }).SetUnscaled();
  };
  // Warms up the pool, so that growth on first use stays out of the count taken below.
  startWave();
  Frames(2);  // the first wave ends and its records return to the pool
  const size_t capacity = tweens_.PoolCapacity();
  // With counting off the totals would match whatever happened, so the case insists on it first.
  ASSERT_TRUE(AllocationCounter::Enabled());
  const uint64_t before = AllocationCounter::Count();
  for (int wave = 0; wave < 5; ++wave) {
    startWave();
    Frames(2);
    Tween::KillAll();
  }
  EXPECT_EQ(AllocationCounter::Count(), before);
  EXPECT_EQ(tweens_.PoolCapacity(), capacity);
  // Shows that the callbacks really ran during the counted waves.
  EXPECT_GT(sink, 0.0f);
}

TEST_F(TweenSystemTest, ThePoolGrowsPastItsCapacityWithoutDisturbingRunningTweens) {
  TweenSystem small(TweenSystemDef{16});
  // The fixture's system leaves the engine while the small one is driven. The small one is a
  // local, so it must be removed again before it goes out of scope.
  engine_.RemoveSystem(&tweens_);
  engine_.AddSystem(&small);
  SceneObject& a = Make();
  TweenHandle first = Tween::LocalMoveX(a, 4.0f, 1.0f).SetEase(Ease::Linear);
  int calls = 0;
  for (int i = 0; i < 1000; ++i) Tween::DelayedCall(0.25f, [&calls] { ++calls; });
  // One move plus 1000 delayed calls need 1001 records at once, far beyond the 16 asked for.
  EXPECT_GE(small.PoolCapacity(), 1001u);
  Frames(4);
  EXPECT_EQ(calls, 1000);
  EXPECT_EQ(a.LocalPosition().x, 4.0f);
  EXPECT_FALSE(first.IsActive());
  engine_.RemoveSystem(&small);
  engine_.AddSystem(&tweens_);
}

TEST_F(TweenSystemTest, HandlesOfADestroyedSystemReadAsInactive) {
  SceneObject& a = Make();
  int calls = 0;
  TweenHandle h;
  {
    TweenSystem other;
    h = Tween::LocalMoveX(a, 1.0f, 1.0f).OnComplete([&calls] { ++calls; });
    EXPECT_TRUE(h.IsActive());
  }
  EXPECT_FALSE(h.IsActive());
  // Killing through a dead handle must do nothing, and a tween dropped with its system must not
  // report completion.
  h.Kill();
  EXPECT_EQ(Tween::KillAll(), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenSystemTest, HandlesOfAnEarlierSystemNeverReachTheNextOne) {
  SceneObject& a = Make();
  TweenHandle stale;
  {
    TweenSystem earlier;
    stale = Tween::LocalMoveX(a, 1.0f, 1.0f);
  }
  TweenSystem later;
  // Both tweens are the first of their system, so a handle that knew only a record's position
  // could take this one for the stale one.
  TweenHandle fresh = Tween::LocalMoveX(a, 1.0f, 1.0f);
  EXPECT_FALSE(stale.IsActive());
  stale.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

#ifndef NDEBUG
// Plain TEST, because the fixture would bring a system of its own. The message is checked only in
// builds without NDEBUG.
TEST(TweenWithoutSystemDeathTest, StartingATweenWithNoSystemSaysWhatIsMissing) {
  EXPECT_DEATH(Tween::DelayedCall(1.0f, [] {}), "no TweenSystem");
}
#endif

}  // namespace
}  // namespace rs
