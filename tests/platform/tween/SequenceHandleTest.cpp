/*
 * Builds sequences of tweens, intervals and calls, steps them in frames of 0.25 s unless told
 * otherwise, and compares the objects and callback logs with timelines worked out by hand. A
 * sequence is assembled first and moves on with the frames that follow, so positions are read
 * after a step. The later tests end sequences early, by killing them, one of their entries or
 * their target, or by completing them, and check which calls still run.
 */
#include "platform/tween/SequenceHandle.h"

#include "platform/tween/Tween.h"
#include "support/TweenFixture.h"

#include <string>
#include <vector>

namespace rs {
namespace {

class SequenceHandleTest : public test::TweenFixture {};

TEST_F(SequenceHandleTest, EntriesPlayInTimelineOrder) {
  SceneObject& a = Make();
  std::vector<std::string> log;
  // The interval fills 0 to 0.5 s and the X move 0.5 to 1. Join starts the Y move together with X,
  // so it ends at 1.5, where the appended call lands. Insert takes an absolute time and puts the Z
  // move at 0.25 to 0.5 without lengthening anything.
  SequenceHandle seq = Tween::Sequence()
                           .AppendInterval(0.5f)
                           .Append(Tween::LocalMoveX(a, 2.0f, 0.5f).SetEase(Ease::Linear))
                           .Join(Tween::LocalMoveY(a, 4.0f, 1.0f).SetEase(Ease::Linear))
                           .AppendCall([&] { log.push_back("call at " + std::to_string(a.LocalPosition().y)); })
                           .Insert(0.25f, Tween::LocalMoveZ(a, 1.0f, 0.25f))
                           .OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  std::vector<Vec3> seen;
  for (int i = 0; i < 7; ++i) {
    Frame();
    seen.push_back(a.LocalPosition());
  }
  // The sixth frame reaches 1.5 s, and the seventh shows that nothing moves after the end. Z keeps
  // its default ease, which does not matter because it is sampled only at its two ends.
  const std::vector<Vec3> expected{{0, 0, 0}, {0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {2, 3, 1}, {2, 4, 1}, {2, 4, 1}};
  EXPECT_EQ(seen, expected);
  // The call sees y at 4, so a move ending at the time of a call writes its last value before the
  // call runs.
  EXPECT_EQ(log, (std::vector<std::string>{"call at " + std::to_string(4.0f), "complete"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceHandleTest, ALongFrameRunsEverythingItPassesInOrder) {
  SceneObject& a = Make();
  a.SetLocalScale(Vec3{1.0f});
  std::vector<float> scalesAtCalls;
  auto note = [&] { scalesAtCalls.push_back(a.LocalScale().x); };
  Tween::Sequence()
      .Append(Tween::Scale(a, 1.4f, 0.05f))
      .AppendCall(note)
      .Append(Tween::Scale(a, 1.0f, 0.05f))
      .AppendCall(note)
      .Append(Tween::Scale(a, 2.0f, 0.05f))
      .AppendCall(note);
  // One step of 0.25 s passes the whole 0.15 s timeline. Each call must still see the end value of
  // the tween before it, not the final 2.0 three times.
  Frame(0.25);
  EXPECT_EQ(scalesAtCalls, (std::vector<float>{1.4f, 1.0f, 2.0f}));
  EXPECT_EQ(a.LocalScale(), Vec3{2.0f});
}

// The pulsing button of the skins panel: a sequence that builds the next one from its last call.
struct Pulse {
  SceneObject* element;
  SequenceHandle seq;
  int cycles = 0;
  // Runs again from inside the last call of the sequence it started before, and replaces that
  // handle while the old sequence is still finishing. The call captures this, so the Pulse must
  // stay in place and alive until Stop.
  void Cycle() {
    ++cycles;
    seq = Tween::Sequence()
              .SetUnscaled()
              .AppendInterval(0.0f)
              .Append(Tween::Scale(*element, 1.4f, 0.5f).SetEase(Ease::InOutQuad))
              .Append(Tween::Scale(*element, 1.0f, 0.5f).SetEase(Ease::InOutQuad))
              .AppendCall([this] { Cycle(); });
  }
  // The kills come before the reset, as a tween still running would write over the scale of 1 on
  // the next frame.
  void Stop() {
    seq.Kill();
    Tween::KillTarget(*element);
    element->SetLocalScale(Vec3{1.0f});
  }
};

TEST_F(SequenceHandleTest, ACycleRestartsItselfFromItsLastCallOnUnscaledTime) {
  SceneObject& button = Make();
  Pulse pulse{&button, {}};
  pulse.Cycle();
  Time::SetTimeScale(0.0f);  // an open panel stops the game, not the pulse
  // A cycle lasts 1 s, four frames: the peak after two, back at 1 after four, where the call
  // starts cycle 2. The fifth frame is halfway up again, at 1 + 0.4 * 0.5 = 1.2.
  Frames(2);
  EXPECT_FLOAT_EQ(button.LocalScale().x, 1.4f);
  Frames(2);
  EXPECT_EQ(pulse.cycles, 2);
  EXPECT_EQ(button.LocalScale().x, 1.0f);
  Frames(1);
  EXPECT_GT(button.LocalScale().x, 1.1f);
  pulse.Stop();
  Frames(8);
  EXPECT_EQ(button.LocalScale().x, 1.0f);
  EXPECT_EQ(pulse.cycles, 2);
  EXPECT_EQ(tweens_.ActiveCount(), 0u);
}

TEST_F(SequenceHandleTest, LoopsReplayTheTimelineAndItsCalls) {
  SceneObject& a = Make();
  int calls = 0;
  int loops = 0;
  Tween::Sequence()
      .Append(Tween::LocalMoveX(a, 2.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCall([&] { ++calls; })
      .SetLoops(3, LoopMode::Restart)
      .OnLoopComplete([&] { ++loops; });
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Frame();
    seen.push_back(a.LocalPosition().x);
  }
  // A frame that lands on the end of a pass shows the start of the next, so 2 appears only after
  // the last pass. The call at the end of the skipped passes runs all the same.
  EXPECT_EQ(seen, (std::vector<float>{1, 0, 1, 0, 1, 2}));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(loops, 3);

  SceneObject& b = Make();
  Tween::Sequence()
      .Append(Tween::LocalMoveX(b, 2.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveY(b, 2.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopMode::Yoyo);
  std::vector<Vec3> path;
  for (int i = 0; i < 8; ++i) {
    Frame();
    path.push_back(b.LocalPosition());
  }
  // The second pass plays the whole timeline backwards, so the Y move is undone before the X move.
  const std::vector<Vec3> expected{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0},
                                   {2, 1, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(path, expected);
}

TEST_F(SequenceHandleTest, KillingASequenceKillsWhatItHolds) {
  SceneObject& a = Make();
  int calls = 0;
  TweenHandle move = Tween::LocalMoveX(a, 2.0f, 1.0f).SetEase(Ease::Linear);
  SequenceHandle seq = Tween::Sequence().Append(move).AppendCall([&] { ++calls; });
  Frames(2);
  EXPECT_TRUE(move.IsActive());
  seq.Kill();
  EXPECT_FALSE(move.IsActive());
  Frames(4);
  // Two frames cover half of the move, and the kill leaves x there. The four further frames go
  // past 1 s, when the call would have come.
  EXPECT_EQ(a.LocalPosition().x, 1.0f);
  EXPECT_EQ(calls, 0);
}

TEST_F(SequenceHandleTest, KillingOneEntryLeavesTheRestOfTheTimeline) {
  SceneObject& a = Make();
  SceneObject& b = Make();
  int calls = 0;
  Tween::Sequence()
      .Append(Tween::LocalMoveX(a, 2.0f, 0.5f))
      .Join(Tween::LocalMoveX(b, 2.0f, 0.5f))
      .AppendCall([&] { ++calls; });
  Frame();
  // The count is 1 because just a's move has this target. The sequence goes on, so b arrives and
  // the call keeps its place at 0.5 s.
  EXPECT_EQ(Tween::KillTarget(a), 1);
  Frames(2);
  EXPECT_LT(a.LocalPosition().x, 2.0f);
  EXPECT_EQ(b.LocalPosition().x, 2.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceHandleTest, CompletingASequenceRunsTheCallsItHadLeft) {
  SceneObject& a = Make();
  std::vector<int> order;
  SequenceHandle seq = Tween::Sequence()
                           .AppendCall([&] { order.push_back(1); })
                           .AppendInterval(5.0f)
                           .AppendCall([&] { order.push_back(2); })
                           .Append(Tween::LocalMoveX(a, 3.0f, 5.0f))
                           .OnComplete([&] { order.push_back(3); });
  Frame();
  // The first frame already ran the call at time 0, so completing must run what is left and not
  // repeat it. The 5 s move is put at its end without being played.
  seq.Complete();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.LocalPosition().x, 3.0f);
}

TEST_F(SequenceHandleTest, AnEmptySequenceCompletesOnItsFirstUpdate) {
  int completions = 0;
  SequenceHandle seq = Tween::Sequence().OnComplete([&] { ++completions; });
  // A sequence without length does not end while it is being built, which leaves time to attach
  // the completion callback.
  EXPECT_TRUE(seq.IsActive());
  Frame();
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(completions, 1);
  seq.Kill();  // nothing left to kill, and no harm
}

TEST_F(SequenceHandleTest, SequencesNestAndDieWithTheirTarget) {
  SceneObject& a = Make();
  SequenceHandle inner = Tween::Sequence()
                             .Append(Tween::LocalMoveX(a, 1.0f, 0.25f).SetEase(Ease::Linear))
                             .Append(Tween::LocalMoveY(a, 1.0f, 0.25f).SetEase(Ease::Linear));
  SequenceHandle outer = Tween::Sequence().AppendInterval(0.25f).Append(inner).SetTarget(a);
  // The inner sequence counts as one entry of 0.5 s, placed after the interval of 0.25 s.
  EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
  Frames(3);
  EXPECT_EQ(a.LocalPosition(), (Vec3{1, 1, 0}));

  SceneObject& b = Make();
  int calls = 0;
  SequenceHandle doomed = Tween::Sequence().AppendInterval(1.0f).AppendCall([&] { ++calls; }).SetTarget(b);
  engine_.GetScene().Destroy(&b);
  // Five frames are 1.25 s, past the call at 1 s, so a count of 0 means the sequence ended with
  // its target.
  Frames(5);
  EXPECT_FALSE(doomed.IsActive());
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace rs
