#include "platform/tween/TweenHandle.h"

#include "platform/tween/Tween.h"
#include "support/TweenFixture.h"

#include <string>
#include <vector>

namespace rs {
namespace {

class TweenHandleTest : public test::TweenFixture {};

struct LoopCase {
  const char* name;
  int loops;
  LoopMode mode;
  std::vector<float> expected;  // x after each frame of 0.25 s; one pass lasts 0.5 s
};

TEST_F(TweenHandleTest, LoopsRestartOrYoyoAndEndOnTheLastPassValue) {
  const LoopCase cases[] = {
      {"restart twice", 2, LoopMode::Restart, {2, 0, 2, 4, 4}},
      {"yoyo twice ends at the start", 2, LoopMode::Yoyo, {2, 4, 2, 0, 0}},
      {"yoyo three times ends at the end", 3, LoopMode::Yoyo, {2, 4, 2, 0, 2, 4, 4}},
      {"zero means once", 0, LoopMode::Yoyo, {2, 4, 4}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& a = Make();
    int loopEnds = 0;
    int completions = 0;
    Tween::LocalMoveX(a, 4.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.mode)
        .OnLoopComplete([&loopEnds] { ++loopEnds; })
        .OnComplete([&completions] { ++completions; });
    std::vector<float> seen;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      Frame();
      seen.push_back(a.LocalPosition().x);
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(loopEnds, std::max(c.loops, 1));
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenHandleTest, EndlessLoopsRunUntilKilledAndStayPrecise) {
  SceneObject& a = Make();
  int loopEnds = 0;
  TweenHandle h = Tween::LocalMoveX(a, 1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(kLoopForever, LoopMode::Yoyo)
                      .OnLoopComplete([&loopEnds] { ++loopEnds; });
  Frames(4001);  // 1000.25 s: an odd number of quarter passes past an even number of passes
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_EQ(loopEnds, 2000);
  EXPECT_NEAR(a.LocalPosition().x, 0.5f, 1e-4f);
  EXPECT_LT(h.Elapsed(), 1.0f) << "an endless clock is kept small";
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  Frames(1);
  EXPECT_NEAR(a.LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenHandleTest, CallbacksRunInOrderAroundTheValues) {
  SceneObject& a = Make();
  std::vector<std::string> log;
  Tween::LocalMoveX(a, 1.0f, 0.5f)
      .SetDelay(0.25f)
      .OnStart([&] { log.push_back("start x=" + std::to_string(static_cast<int>(a.LocalPosition().x))); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnLoopComplete([&] { log.push_back("loop"); })
      .OnComplete([&] { log.push_back("complete x=" + std::to_string(static_cast<int>(a.LocalPosition().x))); });
  Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"start x=0", "update", "update", "update", "loop", "complete x=1"}));
}

TEST_F(TweenHandleTest, HandlesGoInactiveWhenTheTweenEndsAndNeverReachALaterOne) {
  SceneObject& a = Make();
  TweenHandle first = Tween::LocalMoveX(a, 1.0f, 0.25f);
  EXPECT_TRUE(first.IsActive());
  Frames(1);
  EXPECT_FALSE(first.IsActive());
  Frames(1);  // the record goes back to the pool

  TweenHandle second = Tween::LocalMoveY(a, 1.0f, 1.0f);  // may reuse the same record
  first.Kill();
  first.SetDelay(5.0f).OnComplete([] { FAIL() << "a stale handle reached a new tween"; });
  EXPECT_TRUE(second.IsActive());
  Frames(4);
  EXPECT_EQ(a.LocalPosition().y, 1.0f);
  EXPECT_FALSE(TweenHandle().IsActive());
  TweenHandle().Kill();  // harmless
}

TEST_F(TweenHandleTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  SceneObject& a = Make();
  SceneObject& b = Make();
  int completions = 0;
  TweenHandle ha = Tween::LocalMoveX(a, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  TweenHandle hb = Tween::LocalMoveX(b, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Frames(1);
  ha.Kill();
  hb.Complete();
  EXPECT_EQ(b.LocalPosition().x, 4.0f);  // at once, not at the next update
  Frames(4);
  EXPECT_EQ(a.LocalPosition().x, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenHandleTest, PauseHoldsTheTweenUntilPlay) {
  SceneObject& a = Make();
  TweenHandle h = Tween::LocalMoveX(a, 4.0f, 1.0f).SetEase(Ease::Linear);
  Frames(1);
  h.Pause();
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  Frames(3);
  EXPECT_EQ(a.LocalPosition().x, 1.0f);
  h.Play();
  Frames(3);
  EXPECT_EQ(a.LocalPosition().x, 4.0f);
}

TEST_F(TweenHandleTest, KillingFromInsideCallbacksIsSafe) {
  SceneObject& a = Make();
  SceneObject& b = Make();
  TweenHandle other = Tween::LocalMoveX(b, 4.0f, 1.0f).SetEase(Ease::Linear);
  TweenHandle self;
  int updates = 0;
  // Kills itself and a neighbour from its own step, then is never called again.
  self = Tween::LocalMoveX(a, 4.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    ++updates;
    self.Kill();
    other.Kill();
  });
  // Completes itself from its own step: the end is written once, the completion runs once.
  int completions = 0;
  TweenHandle eager;
  eager = Tween::LocalMoveY(a, 2.0f, 1.0f).OnUpdate([&] { eager.Complete(); }).OnComplete([&] { ++completions; });
  // Kills everything from a completion, itself included.
  Tween::DelayedCall(0.25f, [] { Tween::KillAll(); });
  Frames(4);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a.LocalPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(b.LocalPosition().x, 1.0f) << "killed after its own first update";
  EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(TweenHandleTest, TweensStartedFromCallbacksPlayFromTheNextUpdate) {
  SceneObject& a = Make();
  // Each stroke starts the next one when it completes, as the wobbles and pulses of the game do.
  std::vector<float> ends;
  struct Chain {
    SceneObject* object;
    std::vector<float>* ends;
    int left;
    void Next(float to) {
      Tween::LocalMoveX(*object, to, 0.25f).OnComplete([this, to] {
        ends->push_back(object->LocalPosition().x);
        if (--left > 0) Next(-to);
      });
    }
  } chain{&a, &ends, 3};
  chain.Next(1.0f);
  Frames(5);
  EXPECT_EQ(ends, (std::vector<float>{1.0f, -1.0f, 1.0f}));
}

TEST_F(TweenHandleTest, KillTargetReachesOnlyThatTargetsTweens) {
  SceneObject& rect = Make("rect");
  SceneObject& label = Make("label");
  int completions = 0;
  Tween::Scale(rect, 2.0f, 1.0f);
  Tween::LocalMoveY(rect, 5.0f, 1.0f).OnComplete([&] { ++completions; });
  // The label's own tween is not the rect's to kill.
  Tween::LocalMoveX(label, 5.0f, 1.0f);
  // A delayed call tied to the rect goes with it too.
  Tween::DelayedCall(rect, 0.5f, [&] { ++completions; });
  Frames(1);
  EXPECT_TRUE(Tween::IsTweening(rect));
  EXPECT_EQ(Tween::KillTarget(rect), 3);
  EXPECT_FALSE(Tween::IsTweening(rect));
  EXPECT_TRUE(Tween::IsTweening(label));
  Frames(4);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(label.LocalPosition().x, 5.0f);

  Tween::LocalMoveY(rect, 9.0f, 1.0f).OnComplete([&] { ++completions; });
  EXPECT_EQ(Tween::KillTarget(rect, true), 1);
  EXPECT_EQ(rect.LocalPosition().y, 9.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenHandleTest, SetTargetAndIdsChooseWhatAKillReaches) {
  SceneObject& rect = Make("rect");
  SceneObject& scaled = Make("scaled");
  Tween::Scale(scaled, 2.0f, 1.0f).SetTarget(rect);
  Tween::LocalMoveX(scaled, 2.0f, 1.0f).SetId(7);
  Tween::LocalMoveY(scaled, 2.0f, 1.0f).SetId(8);
  EXPECT_EQ(Tween::KillId(7), 1);
  EXPECT_EQ(Tween::KillId(7), 0);
  EXPECT_EQ(Tween::KillTarget(rect), 1) << "the re-targeted scale goes with its new target";
  Frames(4);
  EXPECT_EQ(scaled.LocalScale(), Vec3{1.0f});
  EXPECT_EQ(scaled.LocalPosition(), (Vec3{0, 2, 0}));
}

TEST_F(TweenHandleTest, KillAllWithCompleteFinishesEverything) {
  SceneObject& a = Make();
  int calls = 0;
  Tween::LocalMoveX(a, 3.0f, 1.0f);
  Tween::DelayedCall(30.0f, [&] { ++calls; }).SetUnscaled();
  Tween::LocalMoveY(a, 1.0f, 1.0f).SetLoops(kLoopForever, LoopMode::Yoyo);
  EXPECT_EQ(Tween::KillAll(true), 3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(a.LocalPosition(), (Vec3{3, 1, 0}));
  EXPECT_EQ(Tween::KillAll(), 0);
}

TEST_F(TweenHandleTest, AKillFromACompletionDuringAKillDoesNotCutTheFirstShort) {
  SceneObject& a = Make("a");
  SceneObject& b = Make("b");
  Tween::LocalMoveX(a, 1.0f, 1.0f).OnComplete([&b] { Tween::KillTarget(b); });
  Tween::LocalMoveY(b, 1.0f, 1.0f);
  Tween::LocalMoveZ(a, 1.0f, 1.0f);
  EXPECT_EQ(Tween::KillAll(true), 2);  // b's move went first, by the callback's kill
  EXPECT_EQ(a.LocalPosition(), (Vec3{1, 0, 1}));
  EXPECT_EQ(b.LocalPosition(), Vec3{0.0f});
}

// Two twins wobble the same chain of world-space turns under turned parents; one skips its writes
// while hidden. Whenever it is shown (and caught up), killed or past the end of a turn, it must
// stand exactly where its twin stands, and the chain must go on with the same turns.
struct HiddenCase {
  const char* name;
  int hideAt;  // frames of 0.25 s; a turn lasts 0.75 s
  int showAt;
  int killAt;  // -1: never
};

class Wobbler {
 public:
  Wobbler(SceneObject& object, bool skip) : object_(object), skip_(skip) { Next(); }
  void Next() {
    const float x = static_cast<float>(turns_ % 3) * 2.0f - 2.5f;
    ++turns_;
    handle_ = Tween::RotateEuler(object_, Vec3{x, 0.0f, -x * 0.5f}, 0.75f)
                  .SetEase(Ease::InOutQuad)
                  .SetSkipWhileHidden(skip_)
                  .OnComplete([this] { Next(); });
  }
  TweenHandle handle_;
  int turns_ = 0;

 private:
  SceneObject& object_;
  bool skip_;
};

void ExpectSameBits(const Quat& a, const Quat& b) {
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

TEST_F(TweenHandleTest, SkippingWhileHiddenLeavesEverythingShownAsIfItHadRun) {
  const HiddenCase cases[] = {
      {"hidden inside one turn", 1, 2, -1},
      {"hidden across the ends of turns", 1, 8, -1},
      {"shown again just after an end", 2, 6, -1},
      {"killed while hidden stops where its last update was", 1, 9, 5},
  };
  for (const HiddenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& holderA = Make("holderA");
    SceneObject& holderB = Make("holderB");
    holderA.SetRotation(math::Euler(20.0f, 35.0f, -10.0f));
    holderB.SetRotation(math::Euler(20.0f, 35.0f, -10.0f));
    SceneObject& a = *engine_.GetScene().CreateObject("a", &holderA);
    SceneObject& b = *engine_.GetScene().CreateObject("b", &holderB);
    Wobbler skipping(a, true);
    Wobbler plain(b, false);
    for (int frame = 0; frame < 12; ++frame) {
      SCOPED_TRACE(frame);
      if (frame == c.hideAt) holderA.SetActive(false);
      if (frame == c.killAt) {
        skipping.handle_.Kill();
        plain.handle_.Kill();
        ExpectSameBits(a.LocalRotation(), b.LocalRotation());
      }
      if (frame == c.showAt) {
        holderA.SetActive(true);
        skipping.handle_.CatchUp();
        ExpectSameBits(a.LocalRotation(), b.LocalRotation());
      }
      const Quat before = a.LocalRotation();
      Frame();
      EXPECT_EQ(skipping.turns_, plain.turns_);
      if (a.ActiveInHierarchy()) ExpectSameBits(a.LocalRotation(), b.LocalRotation());
      // Inside a turn a hidden twin is left alone (the third frame of each turn is its end).
      if (!a.ActiveInHierarchy() && c.killAt < 0 && frame % 3 != 2) ExpectSameBits(a.LocalRotation(), before);
    }
    Tween::KillAll();
    engine_.GetScene().Destroy(&holderA);
    engine_.GetScene().Destroy(&holderB);
    Frame();
  }
}

}  // namespace
}  // namespace rs
