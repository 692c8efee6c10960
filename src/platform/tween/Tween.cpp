/*
 * Creates tweens by describing each one as a shape (property, mode, value kinds and component
 * mask) and writing it into a pooled record of the current TweenSystem. Transform tweens hand
 * their SceneObject straight to Make; tweens of other values go through MakeCustom, which also
 * stores a getter and setter in the record. Relative motions such as turns and punches put the
 * amount in the record's to value and their settings in extra. Nothing is animated here: the
 * functions fill in records and return handles. The kill and query functions build a filter and
 * let the system search, and do nothing when no system exists.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenSystem.h"

namespace rs {

namespace {

using Shape = TweenShape;

// The component index used here matches the bit AxisBit sets, so the one value written is the one
// the mask selects.
TweenValue OnAxis(Axis axis, float value) {
  TweenValue v;
  v.v[static_cast<int>(axis)] = value;
  return v;
}

// One bit per component, so a mask can limit a tween to some components and leave the others to
// different tweens or to game code.
uint8_t AxisBit(Axis axis) { return static_cast<uint8_t>(1u << static_cast<int>(axis)); }

// Alpha is the fourth component of a packed color, index 3, which is where Fade puts its target.
constexpr uint8_t kAlphaBit = 1u << 3;

// A tween of a transform property: `inputKind` is what From(value) takes.
Shape OnObject(TweenProperty property, TweenMode mode, TweenValueKind inputKind) {
  // The value kind follows the property and not the caller's input: RotateEuler takes a Vec3 of
  // degrees, yet its value kind is Quat because it drives a rotation.
  const TweenValueKind natural =
      property == TweenProperty::Rotation || property == TweenProperty::LocalRotation ? TweenValueKind::Quat
                                                                                      : TweenValueKind::Vec3;
  return Shape{property, mode, natural, inputKind, kAllComponents};
}

// The value stays a Vec3 while From(value) takes a single float, since one component is being
// driven.
Shape OnAxisOf(TweenProperty property, Axis axis) {
  return Shape{property, TweenMode::Lerp, TweenValueKind::Vec3, TweenValueKind::Float, AxisBit(axis)};
}

// For values reached through a getter and setter. The mask covers all components unless the caller
// narrows it, as Vector2Axis and Fade do.
Shape Custom(TweenMode mode, TweenValueKind kind, TweenValueKind inputKind, uint8_t mask = kAllComponents) {
  return Shape{TweenProperty::Custom, mode, kind, inputKind, mask};
}

// Packs the punch settings into the extra value: vibrato in component 0 and elasticity in
// component 1. A vibrato of 10 with elasticity 0.5 becomes {10, 0.5, 0, 0}.
TweenValue PunchSettings(int vibrato, float elasticity) {
  return TweenValue{{static_cast<float>(vibrato), elasticity, 0.0f, 0.0f}};
}

}  // namespace

// Every tween in this file except a sequence is created here. Pass either a target or an object;
// when both are given the object wins. The optional record pointer lets a caller finish fields
// that Make does not take, such as the setter or a known start.
TweenHandle Tween::Make(const TweenShape& shape, Object* target, SceneObject* object, const TweenValue& to,
                        float duration, const TweenValue* extra, TweenRecord** record) {
  // Cleared before the system check, so a caller that gets an inactive handle also gets a null
  // record and knows to skip its own setup.
  if (record != nullptr) *record = nullptr;
  TweenSystem* system = TweenSystem::Current();
  RS_CHECK(system != nullptr, return TweenHandle(),
           "tween: no TweenSystem exists; the app must create one (and add it to the Engine) first");
  const uint32_t slot = system->Create(TweenKind::Tween, duration);
  TweenRecord& r = system->pool_.Record(slot);
  r.property = shape.property;
  r.mode = shape.mode;
  r.valueKind = shape.valueKind;
  r.inputKind = shape.inputKind;
  r.mask = shape.mask;
  r.to = to;
  // The settings are copied into the record, which is why callers can pass the address of a local.
  if (extra != nullptr) r.extra = *extra;
  r.object = object;
  // A scene object also serves as the tween's target, so KillTarget and IsTweening find transform
  // tweens without a separate SetTarget. With neither given, as in a plain DelayedCall, both ids
  // keep the values Create left.
  if (object != nullptr) target = object;
  if (target != nullptr) {
    r.driven = target->Id();
    r.target = target->Id();
  }
  if (record != nullptr) *record = &r;
  // The generation goes into the handle with the slot, and lookups through Find need both.
  return TweenHandle(slot, r.generation);
}

template <class Getter, class Setter>
TweenHandle Tween::MakeCustom(const TweenShape& shape, Object& target, Getter getter, Setter setter,
                              const TweenValue& to, float duration, const TweenValue* extra) {
  TweenRecord* r = nullptr;
  TweenHandle h = Make(shape, &target, nullptr, to, duration, extra, &r);
  // Without a system there is no record to hold the accessors, and they are simply dropped with
  // the arguments.
  if (r != nullptr) {
    r->get.Hold(std::move(getter));
    r->set.Hold(std::move(setter));
  }
  return h;
}

// ---- transforms ----

TweenHandle Tween::Move(SceneObject& object, const Vec3& to, float duration) {
  return Make(OnObject(TweenProperty::Position, TweenMode::Lerp, TweenValueKind::Vec3), nullptr, &object,
              TweenDriver::Pack(to), duration);
}

TweenHandle Tween::MoveAxis(SceneObject& object, Axis axis, float to, float duration) {
  // The other two components are masked out, so MoveAxis calls on different axes of one object can
  // run together.
  return Make(OnAxisOf(TweenProperty::Position, axis), nullptr, &object, OnAxis(axis, to), duration);
}

TweenHandle Tween::LocalMove(SceneObject& object, const Vec3& to, float duration) {
  return Make(OnObject(TweenProperty::LocalPosition, TweenMode::Lerp, TweenValueKind::Vec3), nullptr, &object,
              TweenDriver::Pack(to), duration);
}

TweenHandle Tween::LocalMoveAxis(SceneObject& object, Axis axis, float to, float duration) {
  return Make(OnAxisOf(TweenProperty::LocalPosition, axis), nullptr, &object, OnAxis(axis, to), duration);
}

TweenHandle Tween::Rotate(SceneObject& object, const Quat& to, float duration) {
  // Slerp works on the target quaternion directly. Use the Euler variant when the target is given
  // in degrees.
  return Make(OnObject(TweenProperty::Rotation, TweenMode::Slerp, TweenValueKind::Quat), nullptr, &object,
              TweenDriver::Pack(to), duration);
}

TweenHandle Tween::LocalRotate(SceneObject& object, const Quat& to, float duration) {
  return Make(OnObject(TweenProperty::LocalRotation, TweenMode::Slerp, TweenValueKind::Quat), nullptr, &object,
              TweenDriver::Pack(to), duration);
}

TweenHandle Tween::RotateEuler(SceneObject& object, const Vec3& toDegrees, float duration) {
  return Make(OnObject(TweenProperty::Rotation, TweenMode::EulerShortest, TweenValueKind::Vec3), nullptr, &object,
              TweenDriver::Pack(toDegrees), duration);
}

TweenHandle Tween::LocalRotateEuler(SceneObject& object, const Vec3& toDegrees, float duration) {
  return Make(OnObject(TweenProperty::LocalRotation, TweenMode::EulerShortest, TweenValueKind::Vec3), nullptr,
              &object, TweenDriver::Pack(toDegrees), duration);
}

TweenHandle Tween::Turn(SceneObject& object, const Vec3& byDegrees, float duration, TurnSpace space) {
  // Both spaces drive LocalRotation; the space only selects the mode. The input kind is None
  // because the turn is relative, leaving From(value) nothing to take.
  const TweenMode mode = space == TurnSpace::Self ? TweenMode::TurnSelf : TweenMode::TurnParent;
  return Make(OnObject(TweenProperty::LocalRotation, mode, TweenValueKind::None), nullptr, &object,
              TweenDriver::Pack(byDegrees), duration);
}

TweenHandle Tween::TurnAround(SceneObject& object, const Vec3& axis, float degrees, float duration,
                              TurnSpace space) {
  const TweenMode mode = space == TurnSpace::Self ? TweenMode::TurnAroundSelf : TweenMode::TurnAroundParent;
  // The angle travels as the to value and the axis as extra. The axis is packed exactly as passed
  // in; no normalising happens here.
  const TweenValue axisValue = TweenDriver::Pack(axis);
  return Make(OnObject(TweenProperty::LocalRotation, mode, TweenValueKind::None), nullptr, &object,
              TweenDriver::Pack(degrees), duration, &axisValue);
}

TweenHandle Tween::Scale(SceneObject& object, const Vec3& to, float duration) {
  return Make(OnObject(TweenProperty::LocalScale, TweenMode::Lerp, TweenValueKind::Vec3), nullptr, &object,
              TweenDriver::Pack(to), duration);
}

TweenHandle Tween::Scale(SceneObject& object, float uniformTo, float duration) {
  return Scale(object, Vec3{uniformTo}, duration);
}

TweenHandle Tween::PunchPosition(SceneObject& object, const Vec3& offset, float duration, int vibrato,
                                 float elasticity) {
  const TweenValue settings = PunchSettings(vibrato, elasticity);
  // For a punch, the to value is an offset and not a destination, and the input kind None marks
  // that there is no absolute start to give.
  return Make(OnObject(TweenProperty::LocalPosition, TweenMode::Punch, TweenValueKind::None), nullptr, &object,
              TweenDriver::Pack(offset), duration, &settings);
}

TweenHandle Tween::PunchRotation(SceneObject& object, const Vec3& offsetDegrees, float duration, int vibrato,
                                 float elasticity) {
  const TweenValue settings = PunchSettings(vibrato, elasticity);
  // Rotation needs a punch mode of its own because the offset is a Vec3 of degrees while the
  // driven value is a quaternion.
  return Make(OnObject(TweenProperty::LocalRotation, TweenMode::PunchRotation, TweenValueKind::None), nullptr,
              &object, TweenDriver::Pack(offsetDegrees), duration, &settings);
}

TweenHandle Tween::PunchScale(SceneObject& object, const Vec3& offset, float duration, int vibrato,
                              float elasticity) {
  const TweenValue settings = PunchSettings(vibrato, elasticity);
  return Make(OnObject(TweenProperty::LocalScale, TweenMode::Punch, TweenValueKind::None), nullptr, &object,
              TweenDriver::Pack(offset), duration, &settings);
}

// ---- generic values ----

TweenHandle Tween::Float(Object& target, FloatGetter getter, FloatSetter setter, float to, float duration) {
  return MakeCustom(Custom(TweenMode::Lerp, TweenValueKind::Float, TweenValueKind::Float), target,
                    std::move(getter), std::move(setter), TweenDriver::Pack(to), duration);
}

TweenHandle Tween::Vector2(Object& target, Vec2Getter getter, Vec2Setter setter, const Vec2& to, float duration) {
  return MakeCustom(Custom(TweenMode::Lerp, TweenValueKind::Vec2, TweenValueKind::Vec2), target, std::move(getter),
                    std::move(setter), TweenDriver::Pack(to), duration);
}

TweenHandle Tween::Vector2Axis(Object& target, Vec2Getter getter, Vec2Setter setter, Axis axis, float to,
                               float duration) {
  // Checked before Make, so a rejected call creates no record.
  RS_CHECK(axis != Axis::Z, return TweenHandle(), "tween: a Vec2 value has no Z axis");
  return MakeCustom(Custom(TweenMode::Lerp, TweenValueKind::Vec2, TweenValueKind::Float, AxisBit(axis)), target,
                    std::move(getter), std::move(setter), OnAxis(axis, to), duration);
}

TweenHandle Tween::Vector3(Object& target, Vec3Getter getter, Vec3Setter setter, const Vec3& to, float duration) {
  return MakeCustom(Custom(TweenMode::Lerp, TweenValueKind::Vec3, TweenValueKind::Vec3), target, std::move(getter),
                    std::move(setter), TweenDriver::Pack(to), duration);
}

TweenHandle Tween::Color(Object& target, ColorGetter getter, ColorSetter setter, const ColorRGBA& to,
                         float duration) {
  return MakeCustom(Custom(TweenMode::Lerp, TweenValueKind::Color, TweenValueKind::Color), target,
                    std::move(getter), std::move(setter), TweenDriver::Pack(to), duration);
}

TweenHandle Tween::Fade(Object& target, ColorGetter getter, ColorSetter setter, float alpha, float duration) {
  // The zeros for the color channels are fillers that the alpha mask excludes. Fading to 0.25
  // packs {0, 0, 0, 0.25} and drives component 3 alone.
  const TweenValue to{{0.0f, 0.0f, 0.0f, alpha}};
  return MakeCustom(Custom(TweenMode::Lerp, TweenValueKind::Color, TweenValueKind::Float, kAlphaBit), target,
                    std::move(getter), std::move(setter), to, duration);
}

TweenHandle Tween::PunchVector2(Object& target, Vec2Getter getter, Vec2Setter setter, const Vec2& offset,
                                float duration, int vibrato, float elasticity) {
  const TweenValue settings = PunchSettings(vibrato, elasticity);
  // The getter is needed even though the caller gives only an offset, because the punch is
  // relative to the value the target already has.
  return MakeCustom(Custom(TweenMode::Punch, TweenValueKind::Vec2, TweenValueKind::None), target,
                    std::move(getter), std::move(setter), TweenDriver::Pack(offset), duration, &settings);
}

TweenHandle Tween::PunchVector3(Object& target, Vec3Getter getter, Vec3Setter setter, const Vec3& offset,
                                float duration, int vibrato, float elasticity) {
  const TweenValue settings = PunchSettings(vibrato, elasticity);
  return MakeCustom(Custom(TweenMode::Punch, TweenValueKind::Vec3, TweenValueKind::None), target,
                    std::move(getter), std::move(setter), TweenDriver::Pack(offset), duration, &settings);
}

TweenHandle Tween::Float(float from, float to, float duration, FloatSetter onStep) {
  TweenRecord* r = nullptr;
  TweenHandle h = Make(Custom(TweenMode::Lerp, TweenValueKind::Float, TweenValueKind::Float), nullptr, nullptr,
                       TweenDriver::Pack(to), duration, nullptr, &r);
  // With the start given, there is nothing to read, so no getter is stored. Setting startKnown
  // marks from as already valid; both must be set together.
  if (r != nullptr) {
    r->from = TweenDriver::Pack(from);
    r->startKnown = true;
    r->set.Hold(std::move(onStep));
  }
  return h;
}

TweenHandle Tween::Float(Object& target, float from, float to, float duration, FloatSetter onStep) {
  // The overload above creates the tween without a target, so it is attached afterwards. This lets
  // KillTarget find the tween although onStep may write anywhere.
  return Float(from, to, duration, std::move(onStep)).SetTarget(target);
}

// ---- timers and sequences ----

TweenHandle Tween::DelayedCall(float delay, TweenCallback callback) {
  // A timer is a tween with a default shape and no accessors whose duration is the delay, so the
  // callback runs as its completion.
  return Make(Shape{}, nullptr, nullptr, TweenValue{}, delay).OnComplete(std::move(callback));
}

TweenHandle Tween::DelayedCall(Object& target, float delay, TweenCallback callback) {
  return DelayedCall(delay, std::move(callback)).SetTarget(target);
}

SequenceHandle Tween::Sequence() {
  TweenSystem* system = TweenSystem::Current();
  RS_CHECK(system != nullptr, return SequenceHandle(),
           "tween: no TweenSystem exists; the app must create one (and add it to the Engine) first");
  // The duration starts at 0 and grows as entries are placed.
  const uint32_t slot = system->Create(TweenKind::Sequence, 0.0f);
  TweenRecord& r = system->pool_.Record(slot);
  // The timeline must run at an even pace. With the default OutQuad, a 2 s sequence would be at
  // 1.5 s on its timeline after only 1 s, distorting the timing of every entry.
  r.ease = Ease::Linear;
  return SequenceHandle(slot, r.generation);
}

// ---- killing ----

int Tween::KillTarget(const Object& target, bool complete) {
  TweenSystem* system = TweenSystem::Current();
  if (system == nullptr) return 0;
  // Matching is by object id, and the result is the count KillMatching reports. The last filter
  // field belongs to id searches and is unused here.
  return system->KillMatching({TweenSystem::Filter::By::Target, target.Id(), 0}, complete);
}

int Tween::KillId(int id, bool complete) {
  TweenSystem* system = TweenSystem::Current();
  if (system == nullptr) return 0;
  // This id is the caller's integer tag, unrelated to the ObjectId that KillTarget compares, so
  // that field stays empty.
  return system->KillMatching({TweenSystem::Filter::By::Id, ObjectId{}, id}, complete);
}

int Tween::KillAll(bool complete) {
  TweenSystem* system = TweenSystem::Current();
  if (system == nullptr) return 0;
  return system->KillMatching({TweenSystem::Filter::By::All, ObjectId{}, 0}, complete);
}

bool Tween::IsTweening(const Object& target) {
  TweenSystem* system = TweenSystem::Current();
  // Uses the same filter as KillTarget, so both agree on which tweens belong to the target.
  return system != nullptr && system->AnyMatching({TweenSystem::Filter::By::Target, target.Id(), 0});
}

}  // namespace rs
