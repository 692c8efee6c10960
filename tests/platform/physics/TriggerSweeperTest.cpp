/*
 * Checks that a continuous trigger moved by code reports the gates it passes between two steps,
 * even if it overlaps none of them at either end. Mover and Gate build the scene, a stride moves
 * the mover by Translate, and the next frame delivers the callbacks to the probes. StepProbe
 * records their order, CountingProbe counts them without disturbing the allocation test, and the
 * fixture's own probe logs the rest.
 */
#include "support/PhysicsFixture.h"

#include "platform/core/AllocationCounter.h"
#include "platform/physics/TriggerStepListener.h"

#include <string>
#include <vector>

namespace rs::test {
namespace {

// Logs like PhysicsProbe, and "done" when the step's entries are all in.
class StepProbe : public Component, public TriggerStepListener {
  RS_COMPONENT(StepProbe)

 public:
  std::vector<std::string> log;
  void OnTriggerEntry(Collider& other) override { log.push_back("enter:" + other.Owner().Name()); }
  void OnTriggerExit(Collider& other) override { log.push_back("exit:" + other.Owner().Name()); }
  // The marker shows in the log which exits came after the notice that the step's entries were
  // complete.
  void OnTriggerEntriesDelivered() override { log.push_back("done"); }
};

// Counts what it hears, allocating nothing.
class CountingProbe : public Component, public TriggerStepListener {
  RS_COMPONENT(CountingProbe)

 public:
  int entries = 0;
  int exits = 0;
  int notices = 0;
  void OnTriggerEntry(Collider&) override { ++entries; }
  void OnTriggerExit(Collider&) override { ++exits; }
  void OnTriggerEntriesDelivered() override { ++notices; }
};

using Log = std::vector<std::string>;

class ContinuousTriggerTest : public PhysicsFixture {
 protected:
  // A kinematic ball-sized trigger at x = `x` (a ball visual moved by code), a thin gate at x = 0.
  SceneObject& Mover(float x, bool continuous = true) {
    SceneObject& mover = Make("mover", Vec3{x, 0, 0});
    mover.AddComponent<RigidBody>()->SetKinematic(true);
    auto* sphere = mover.AddComponent<SphereCollider>();
    sphere->SetTrigger(true);
    sphere->SetContinuous(continuous);
    // Longer than the strides used with it, so the reach limit plays no part unless a test lowers
    // it.
    sphere->SetContinuousReach(10.0f);
    return mover;
  }
  // Only 0.05 thick along X, so a stride of 5 can leave the mover clear of it on both sides.
  SceneObject& Gate(const char* name, float x, bool trigger = true) { return Box(name, Vec3{x, 0, 0}, Vec3{0.05f, 2, 2}, trigger); }
};

struct PassCase {
  const char* name;
  bool continuous;
  bool trigger;                // the gate
  float start;                 // the mover's x
  std::vector<float> strides;  // moved by code, one per step
  Log moverLog;
};

class PassTest : public ContinuousTriggerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassTest, AGatePassedBetweenStepsCountsOnceWhateverTheMotion) {
  const PassCase& c = GetParam();
  SceneObject& gate = Gate("gate", 0.0f, c.trigger);
  SceneObject& mover = Mover(c.start, c.continuous);
  Probe(gate);
  Probe(mover);
  Frames(2);
  for (float stride : c.strides) {
    mover.Translate({stride, 0, 0});
    Frames(1);
  }
  // Extra frames without movement leave time for a late exit and would expose a repeated entry.
  Frames(3);
  EXPECT_EQ(Probe(mover).log, c.moverLog);
  Log gateLog;
  // The gate must hear the same events in the same order with the names swapped: "enter:gate"
  // becomes "enter:mover".
  for (const std::string& line : c.moverLog) gateLog.push_back(line.substr(0, line.find(':')) + ":mover");
  EXPECT_EQ(Probe(gate).log, gateLog);
}

const Log kOnce{"enter:gate", "exit:gate"};

// A single stride of 5 from -3 ends at 2, past the gate at 0. LandingInside stops at 0 and then
// goes on to 3, while SlowlyThrough covers 4 units in forty steps and so overlaps the gate in the
// ordinary way.
INSTANTIATE_TEST_SUITE_P(
    Motions, PassTest,
    ::testing::Values(PassCase{"WhollyBetweenTwoSteps", true, true, -3.0f, {5.0f}, kOnce},
                      PassCase{"BackAgainToo", true, true, 3.0f, {-5.0f}, kOnce},
                      PassCase{"ThroughAndBackIsTwoPasses", true, true, -3.0f, {5.0f, -5.0f}, {"enter:gate", "exit:gate", "enter:gate", "exit:gate"}},
                      PassCase{"LandingInsideEntersOnce", true, true, -3.0f, {3.0f, 3.0f}, kOnce},
                      PassCase{"StartingInsideLeavesOnce", true, true, 0.0f, {5.0f}, kOnce},
                      PassCase{"SlowlyThroughAsUsual", true, true, -2.0f, std::vector<float>(40, 0.1f), kOnce},
                      PassCase{"NotContinuousMissesIt", false, true, -3.0f, {5.0f}, {}},
                      PassCase{"SolidsAreNotPassed", true, false, -3.0f, {5.0f}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContinuousTriggerTest, PassReportsEntryAndExitInTheSameStepAfterTheStepsOtherEntries) {
  // One step takes the mover through gate "a" and into gate "b".
  SceneObject& mover = Mover(-3.0f);
  auto* probe = mover.AddComponent<StepProbe>();
  Gate("a", 0.0f);
  Gate("b", 2.0f);
  Frames(2);
  EXPECT_EQ(probe->log, Log{}) << "no entries, no notice";
  mover.Translate({5.0f, 0, 0});
  Frames(1);
  // The move from -3 to 2 passes "a" at 0 and ends inside "b". Both entries come before the
  // notice, and the exit from "a" follows it in the same step.
  EXPECT_EQ(probe->log, (Log{"enter:a", "enter:b", "done", "exit:a"}));
  mover.Translate({3.0f, 0, 0});
  Frames(1);
  // This step has an exit but no entry, so no second "done" appears.
  EXPECT_EQ(probe->log, (Log{"enter:a", "enter:b", "done", "exit:a", "exit:b"}));
}

TEST_F(ContinuousTriggerTest, JumpsPassNothing) {
  // Teleported, arriving where a gate has only just been put, or moved farther than its reach in
  // one step: nothing was passed on the way.
  SceneObject& mover = Mover(-3.0f);
  mover.GetComponent<SphereCollider>()->SetContinuousReach(4.0f);
  SceneObject& gate = Gate("gate", 0.0f);
  Probe(gate);
  Frames(2);
  Body(mover).SetPosition({3.0f, 0, 0});
  Frames(2);
  // Goes from 3 to -1, a stride of exactly the reach of 4, which still counts. It crosses the old
  // gate at 0 and also x = 0.5, where the late gate appears only in this step and so is not
  // passed.
  mover.Translate({-4.0f, 0, 0});
  SceneObject& late = Gate("late", 0.5f);
  Probe(late);
  Frames(1);
  const Log once{"enter:mover", "exit:mover"};
  EXPECT_EQ(Probe(gate).log, once) << "only the move by code within reach passes the old gate";
  EXPECT_EQ(Probe(late).log, Log{});
  // From -1 to 4.5 is 5.5, beyond the reach, so neither gate hears anything although both lie on
  // the way.
  mover.Translate({5.5f, 0, 0});
  Frames(1);
  EXPECT_EQ(Probe(gate).log, once);
  EXPECT_EQ(Probe(late).log, Log{});
}

TEST_F(ContinuousTriggerTest, AGateTakenInsideThePassGetsNoExit) {
  SceneObject& mover = Mover(-3.0f);
  SceneObject& gate = Gate("gate", 0.0f);
  Probe(mover).react = [&](PhysicsProbe&, const std::string& kind, Collider& other) {
    // Runs inside the entry callback, before the exit of the same pass is due; with the collider
    // disabled, that exit must be dropped.
    if (kind == "enter") other.SetEnabled(false);  // a pickup switches itself off when taken
  };
  Frames(2);
  mover.Translate({5.0f, 0, 0});
  Frames(2);
  EXPECT_EQ(Probe(mover).log, Log{"enter:gate"});
  EXPECT_FALSE(gate.GetComponent<BoxCollider>()->Enabled());
}

TEST_F(ContinuousTriggerTest, SweepingThroughARowOfGatesAllocatesNothingOnceWarm) {
  if (!AllocationCounter::Enabled()) GTEST_SKIP() << "operator new is not counted in this binary";
  // Each stride of 3 passes wholly over one gate, midway between two stops.
  SceneObject& mover = Mover(0.0f);
  auto* probe = mover.AddComponent<CountingProbe>();
  // The gates stand at 1.5, 4.5 and so on up to 28.5, while the mover stops at multiples of 3 from
  // 0 to 30.
  for (int i = 0; i < 10; ++i) Gate("gate", 3.0f * static_cast<float>(i) + 1.5f);
  Frames(2);
  const auto sweepThere = [&](float stride) {
    for (int i = 0; i < 10; ++i) {
      mover.Translate({stride, 0, 0});
      Frames(1);
    }
  };
  // An uncounted round trip brings the mover back to 0 and makes the same motion as the counted
  // one, so storage has already grown to its peak.
  sweepThere(3.0f);
  sweepThere(-3.0f);
  const uint64_t before = AllocationCounter::Count();
  sweepThere(3.0f);
  sweepThere(-3.0f);
  EXPECT_EQ(AllocationCounter::Count(), before);
  // Four sweeps over ten gates make 40 passes. Each falls in a step of its own, so there are as
  // many notices as entries.
  EXPECT_EQ(probe->entries, 40);
  EXPECT_EQ(probe->exits, 40);
  EXPECT_EQ(probe->notices, 40);
}

}  // namespace
}  // namespace rs::test
