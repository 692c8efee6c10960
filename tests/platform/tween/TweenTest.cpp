/*
 * Checks what tweens do to their targets over time: easing, delays, start and end values,
 * rotations, punches, accessor-based values, time scale and destroyed targets. A case starts
 * tweens through the static Tween functions, advances the clock with Frame or Frames, and compares
 * the target. A plain frame lasts 0.25 s, so four of them finish a one-second tween. End values
 * are mostly compared exactly, because a finished tween must leave the requested value and not one
 * that is merely close.
 */
#include "platform/tween/Tween.h"

#include "platform/scene/Scene.h"
#include "platform/scene/TypeInfo.h"
#include "platform/tween/TweenDriver.h"
#include "support/TweenFixture.h"

#include <string>
#include <vector>

namespace rs {
namespace {

using test::ExpectSameRotation;
using test::ExpectVecNear;

class TweenTest : public test::TweenFixture {};

// The end has fractions that floats cannot hold exactly, so a last step computed as start plus
// difference could miss it by a rounding error. The first frame is at 0.25 of 0.3 s, where OutBack
// is not yet at rest.
TEST_F(TweenTest, MoveLandsExactlyOnItsEndEvenWhenAFrameOvershoots) {
  SceneObject& a = Make();
  a.SetPosition({0.1f, 0.2f, 0.3f});
  const Vec3 end{1.1f, -7.3f, 3.7f};
  Tween::Move(a, end, 0.3f).SetEase(Ease::OutBack);
  Frame(0.25);
  EXPECT_NE(a.Position(), end);
  Frame(0.25);  // 0.2 s past the end
  EXPECT_EQ(a.Position(), end);
}

TEST_F(TweenTest, ValuesFollowTheEaseBetweenStartAndEnd) {
  SceneObject& a = Make();
  // InQuad at 0.5 is 0.5 * 0.5 = 0.25, and 4 * 0.25 = 1.
  Tween::LocalMove(a, {4, 0, 0}, 1.0f).SetEase(Ease::InQuad);
  Frames(2);  // half-way: InQuad gives a quarter of the way
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 1.0f);
  SceneObject& b = Make();
  // OutQuad at 0.5 is 0.75, so the scale goes from 1 to 1 + 2 * 0.75 = 2.5.
  Tween::Scale(b, 3.0f, 1.0f);  // default OutQuad: three quarters at half-time
  Frames(2);
  ExpectVecNear(b.LocalScale(), Vec3{2.5f});
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  SceneObject& a = Make();
  Tween::MoveX(a, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  a.SetPosition({2, 5, 0});  // moved after the tween was made, before it starts
  // These two frames use up the delay exactly, so the object still stands where it was put.
  Frames(2);
  EXPECT_EQ(a.Position(), (Vec3{2, 5, 0}));
  Frames(2);  // 0.5 s into the move
  // The start is the 2 found when the delay ended: 2 + (10 - 2) * 0.5 = 6. A start read at
  // creation would give 5.
  EXPECT_FLOAT_EQ(a.Position().x, 6.0f);
}

// Both tweens write the same position in the same frames. If either wrote back a whole vector from
// its own start, it would undo the other's axis.
TEST_F(TweenTest, OneAxisLeavesTheOtherAxesToOthers) {
  SceneObject& a = Make();
  Tween::LocalMoveY(a, 8.0f, 1.0f);
  Tween::LocalMoveX(a, -4.0f, 1.0f);
  Frames(4);
  EXPECT_EQ(a.LocalPosition(), (Vec3{-4, 8, 0}));
}

TEST_F(TweenTest, RelativeEndsAtStartPlusOffset) {
  SceneObject& a = Make();
  a.SetPosition({1, 2, 3});
  Tween::MoveY(a, -200.0f, 1.0f).SetRelative().SetEase(Ease::InQuad);
  Frames(4);
  // The end is 2 + (-200) = -198, and the axes that were not named keep their values.
  EXPECT_EQ(a.Position(), (Vec3{1, -198, 3}));
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndPlaysBackToTheCurrentOne) {
  SceneObject& a = Make();
  a.SetLocalScale(Vec3{1.0f});
  // From() without a value swaps the roles: the given 0 becomes the start and the current scale 1
  // becomes the end. Eight frames cover the 1 s delay and the 1 s of play.
  Tween::Scale(a, 0.0f, 1.0f).From().SetDelay(1.0f);
  EXPECT_EQ(a.LocalScale(), Vec3{0.0f});  // at once, not after the delay
  Frames(8);
  EXPECT_EQ(a.LocalScale(), Vec3{1.0f});

  SceneObject& b = Make();
  // From with a value sets just the start, and the end stays the 5 given first. Half-way is -5 +
  // 10 * 0.5 = 0.
  Tween::LocalMoveX(b, 5.0f, 1.0f).From(-5.0f).SetEase(Ease::Linear);
  EXPECT_FLOAT_EQ(b.LocalPosition().x, -5.0f);
  Frames(2);
  EXPECT_NEAR(b.LocalPosition().x, 0.0f, 1e-6f);
  Frames(2);
  EXPECT_EQ(b.LocalPosition().x, 5.0f);
}

TEST_F(TweenTest, RotateTakesTheShortestArcAndEndsOnTheRotation) {
  SceneObject& a = Make();
  const Quat end = math::Euler(30, 200, 10);
  Tween::Rotate(a, end, 1.0f).SetEase(Ease::OutElastic);
  Frames(5);
  // The expected rotation goes through SetRotation as well, so whatever the setter and getter do
  // to a quaternion affects both sides and the comparison can be exact.
  SceneObject& setDirectly = Make();
  setDirectly.SetRotation(end);
  EXPECT_EQ(a.Rotation(), setDirectly.Rotation());
}

// One turn about the y axis, in degrees.
struct EulerCase {
  float from;
  float to;
  float midway;  // the angle half-way with a linear ease
};

TEST_F(TweenTest, EulerAnglesGoTheShortestWay) {
  const EulerCase cases[] = {
      {350.0f, 10.0f, 0.0f},   // +20 through 0, not -340
      {10.0f, 350.0f, 0.0f},   // -20
      {0.0f, 90.0f, 45.0f},
      {270.0f, 0.0f, 315.0f},  // +90
      {0.0f, 180.0f, 90.0f},   // exactly opposite goes +180
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    SceneObject& a = Make();
    a.SetLocalEulerAngles({0, c.from, 0});
    Tween::LocalRotateEuler(a, {0, c.to, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    // For 350 to 10 the way is +20, so half-way is 360, the same rotation as 0. For 270 to 0 it is
    // +90, so half-way is 315.
    ExpectSameRotation(a.LocalRotation(), math::Euler(0, c.midway, 0));
    Frames(2);
    SceneObject& setDirectly = Make();
    setDirectly.SetLocalEulerAngles({0, c.to, 0});
    EXPECT_EQ(a.LocalRotation(), setDirectly.LocalRotation());
  }
}

TEST_F(TweenTest, TurnsAddToTheCurrentRotationAndAccumulate) {
  SceneObject& parent = Make("parent");
  // The parent is turned so that a turn taken about world axes would give a different result from
  // one about the lid's own.
  parent.SetRotation(math::Euler(0, 90, 0));
  SceneObject& lid = *engine_.GetScene().CreateObject("lid", &parent);
  lid.SetLocalRotation(math::Euler(0, 0, 30));
  // About its own x axis: the turn comes after the current local rotation.
  Tween::Turn(lid, {-105, 0, 0}, 1.0f);
  Frames(4);
  ExpectSameRotation(lid.LocalRotation(), math::Euler(0, 0, 30) * math::Euler(-105, 0, 0));

  // About the parent's axes, four quarter turns in a row come back to the start.
  SceneObject& piece = Make("piece");
  const Quat start = math::Euler(10, 20, 30);
  piece.SetLocalRotation(start);
  for (int i = 0; i < 4; ++i) {
    // The axis is not of unit length, and its length must not change the angle. Each turn lasts
    // two frames, so it has ended before the next one reads its start.
    Tween::TurnAround(piece, {0, 0, 2}, 90.0f, 0.5f, TurnSpace::Parent);
    Frames(2);
  }
  // Four turns add up their rounding errors, hence the wider tolerance.
  ExpectSameRotation(piece.LocalRotation(), start, 0.05f);

  // A turn bigger than half a circle passes through the far side instead of going back.
  SceneObject& rotor = Make("rotor");
  Tween::Turn(rotor, {0, 270, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(2);
  // Half of 270 is 135. Going the shortest way to the same end would be -90 in all and show -45
  // here.
  ExpectSameRotation(rotor.LocalRotation(), math::Euler(0, 135, 0));
}

TEST_F(TweenTest, PunchesSwingAroundTheRestValueAndEndExactlyThere) {
  SceneObject& a = Make();
  a.SetLocalScale({1, 1, 1});
  a.SetLocalPosition({0, 3, 0});
  a.SetLocalRotation(math::Euler(0, 45, 0));
  // The three punches run at the same time on different properties, and each has to return to its
  // own rest value.
  Tween::PunchScale(a, {0, 2, 0}, 1.0f, 10, 1.0f);
  Tween::PunchPosition(a, {0, 0.5f, 0}, 1.0f);
  Tween::PunchRotation(a, {0, 0, 20}, 1.0f, 4, 0.5f);
  float highest = 1.0f;
  float lowest = 1.0f;
  for (int i = 0; i < 100; ++i) {
    Frame(0.01);
    highest = std::max(highest, a.LocalScale().y);
    lowest = std::min(lowest, a.LocalScale().y);
    // The offset has no x part, so x must not move at all, not even by rounding.
    EXPECT_EQ(a.LocalScale().x, 1.0f);
  }
  // The full offset would reach 1 + 2 = 3, so 2.7 means at least 85 percent of it.
  EXPECT_GT(highest, 2.7f);  // thrown most of the way towards the offset first
  EXPECT_LT(lowest, 0.0f);   // elasticity 1 swings past the rest value
  // A hundred steps of 0.01 may add up to slightly less than 1 s. One more frame makes sure that
  // the punches have ended.
  Frame(0.01);
  EXPECT_EQ(a.LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(a.LocalPosition(), (Vec3{0, 3, 0}));
  EXPECT_EQ(a.LocalRotation(), math::Euler(0, 45, 0));
}

// Samples the curve on its own, with progress running from 0 to 1 and the result being the share
// of the offset. The loop leaves out both ends, which are checked separately for an exact 0.
TEST(PunchCurveTest, ElasticityLimitsTheSwingsPastRest) {
  float lowestRigid = 0.0f;
  float lowestElastic = 0.0f;
  for (int i = 1; i < 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    lowestRigid = std::min(lowestRigid, TweenDriver::PunchCurve(t, 10, 0.0f));
    lowestElastic = std::min(lowestElastic, TweenDriver::PunchCurve(t, 10, 1.0f));
  }
  // The minimum starts at 0, so equality means that no sample fell below rest.
  EXPECT_EQ(lowestRigid, 0.0f);
  EXPECT_LT(lowestElastic, -0.8f);
  EXPECT_EQ(TweenDriver::PunchCurve(0.0f, 10, 1.0f), 0.0f);
  EXPECT_EQ(TweenDriver::PunchCurve(1.0f, 10, 1.0f), 0.0f);
}

// Stands in for an interface label: a colour read and written through accessors.
class FakeLabel : public Object {
 public:
  ColorRGBA color{0.5f, 0.5f, 0.5f, 0.0f};
  Vec2 anchored{0, 0};
};

TEST_F(TweenTest, GenericValuesGoThroughTheirAccessors) {
  FakeLabel label;
  auto get = [&label] { return label.color; };
  auto set = [&label](const ColorRGBA& c) { label.color = c; };
  // The setter takes a whole colour, so the fade has to read the current one and replace just its
  // alpha. InOutQuad is 0.5 at half-time.
  Tween::Fade(label, get, set, 1.0f, 1.0f).SetEase(Ease::InOutQuad);
  Frames(2);
  EXPECT_EQ(label.color.r, 0.5f);  // a fade keeps the colour
  EXPECT_FLOAT_EQ(label.color.a, 0.5f);
  Frames(2);
  EXPECT_EQ(label.color, (ColorRGBA{0.5f, 0.5f, 0.5f, 1.0f}));

  Tween::Color(label, get, set, ColorRGBA::Black(), 0.5f);
  // The accessors carry both components while the tween drives y alone, so x has to come back
  // unchanged.
  Tween::Vector2Axis(label, [&label] { return label.anchored; }, [&label](const Vec2& v) { label.anchored = v; },
                     Axis::Y, 500.0f, 0.5f);
  Frames(2);
  EXPECT_EQ(label.color, ColorRGBA::Black());
  EXPECT_EQ(label.anchored, (Vec2{0, 500}));
}

TEST_F(TweenTest, FloatsReportEveryStepAndTheirLastStepIsTheEnd) {
  std::vector<float> steps;
  Tween::Float(0.0f, 100.0f, 1.0f, [&steps](float v) { steps.push_back(v); }).SetEase(Ease::Linear);
  // Six frames run past the end on purpose: four steps are reported and then no more. The start
  // value 0 is not reported as a step.
  Frames(6);
  EXPECT_EQ(steps, (std::vector<float>{25.0f, 50.0f, 75.0f, 100.0f}));

  float width = 3.0f;
  FakeLabel owner;
  // This form has no start argument; it reads the 3 through the getter.
  Tween::Float(owner, [&width] { return width; }, [&width](float v) { width = v; }, 1.0f, 0.5f);
  Frames(2);
  EXPECT_EQ(width, 1.0f);
}

TEST_F(TweenTest, ZeroDurationAppliesTheEndOnTheNextUpdateAndCallsBackOnce) {
  SceneObject& a = Make();
  int completions = 0;
  int steps = 0;
  Tween::LocalMove(a, {1, 2, 3}, 0.0f).OnUpdate([&steps] { ++steps; }).OnComplete([&completions] { ++completions; });
  // Creating the tween changes nothing yet, even with no time to wait.
  EXPECT_EQ(a.LocalPosition(), Vec3{0.0f});
  Frame();
  EXPECT_EQ(a.LocalPosition(), (Vec3{1, 2, 3}));
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(steps, 1);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
  SceneObject& a = Make();
  int scaledCalls = 0;
  int unscaledCalls = 0;
  Tween::MoveX(a, 10.0f, 1.0f).SetEase(Ease::Linear);
  Tween::MoveY(a, 10.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
  Tween::DelayedCall(0.5f, [&scaledCalls] { ++scaledCalls; });
  Tween::DelayedCall(0.5f, [&unscaledCalls] { ++unscaledCalls; }).SetUnscaled();
  Time::SetTimeScale(0.0f);
  // One second of real time passes: the unscaled move and call finish while the scaled ones stand
  // still.
  Frames(4);
  EXPECT_EQ(a.Position(), (Vec3{0, 10, 0}));
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(unscaledCalls, 1);

  Time::SetTimeScale(2.0f);
  // One frame of 0.25 s at scale 2 gives 0.5 s, which is half of the move along x and exactly the
  // delay of the scaled call.
  Frames(1);  // 0.5 s of scaled time
  EXPECT_FLOAT_EQ(a.Position().x, 5.0f);
  EXPECT_EQ(scaledCalls, 1);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsDroppedWithoutTouchingIt) {
  SceneObject& a = Make();
  int completions = 0;
  TweenHandle move = Tween::Move(a, {5, 0, 0}, 1.0f).OnComplete([&completions] { ++completions; });
  // A delayed call can have a target too and is dropped with it. When the object goes, 0.5 s have
  // passed, so this call is not yet due.
  Tween::DelayedCall(a, 0.75f, [&completions] { ++completions; });
  Frame();
  engine_.GetScene().Destroy(&a);  // gone at the end of this frame
  Frame();
  // Under AddressSanitizer a write to the freed object would fail here.
  Frames(8);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(completions, 0);

  auto label = std::make_unique<FakeLabel>();
  FakeLabel* raw = label.get();
  // The accessors hold a raw pointer, so the system has to notice that the label is gone before it
  // calls them. The label is no SceneObject: being an Object is enough to be followed.
  TweenHandle fade = Tween::Fade(*raw, [raw] { return raw->color; }, [raw](const ColorRGBA& c) { raw->color = c; },
                                 1.0f, 1.0f);
  label.reset();
  Frame();
  EXPECT_FALSE(fade.IsActive());
}

// Records, per frame, which slot saw the object where.
class Probe : public Component {
  RS_COMPONENT(Probe)
 public:
  // Borrowed from the test, and must be set before the first frame because both hooks use it
  // unchecked.
  std::vector<float>* seen = nullptr;
  void OnUpdate() override { seen->push_back(Owner().Position().x); }
  // Negated so that late entries can be told from early ones in the same list.
  void OnLateUpdate() override { seen->push_back(-Owner().Position().x); }
};

TEST_F(TweenTest, TweensAdvanceAfterTheEveryFrameHooksAndBeforeTheLateOnes) {
  SceneObject& a = Make();
  std::vector<float> seen;
  a.AddComponent<Probe>()->seen = &seen;
  Tween::MoveX(a, 1.0f, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  // In the first frame the early hook sees 0, the tween moves to 0.5 and the late hook records
  // -0.5. The second frame gives 0.5 and then -1 in the same way.
  EXPECT_EQ(seen, (std::vector<float>{0.0f, -0.5f, 0.5f, -1.0f}));
}

}  // namespace
}  // namespace rs
