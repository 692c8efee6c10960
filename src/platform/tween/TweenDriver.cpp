/*
 * Turns a tween's progress into a value on its target. Values travel as four packed floats: Read
 * fills them from a getter or the scene object, Compute blends them according to the record's
 * mode, and Write unpacks them into the setter or the object. CaptureStart or ApplyFrom has to
 * prepare the record before Compute can give a meaningful result; both set startKnown, after which
 * CaptureStart does nothing. The functions keep no state of their own, and the record's from, to,
 * base and extra values change meaning with the mode.
 */
#include "platform/tween/TweenDriver.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

namespace rs {

namespace {

bool HasComponent(uint8_t mask, int i) { return (mask & (1u << i)) != 0; }

TweenValue Add(const TweenValue& a, const TweenValue& b) {
  TweenValue r;
  for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + b.v[i];
  return r;
}

// Copies the written components of `src` over `dst`.
void Merge(TweenValue& dst, const TweenValue& src, uint8_t mask) {
  for (int i = 0; i < 4; ++i) {
    if (HasComponent(mask, i)) dst.v[i] = src.v[i];
  }
}

Vec3 EulerOf(const TweenValue& v) { return TweenDriver::ToVec3(v); }

// The kind held by the getter picks the function to call; an empty getter yields a default value.
TweenValue ReadCustom(TweenGetter& get) {
  switch (get.Kind()) {
    case TweenValueKind::Float: return TweenDriver::Pack(get.AsFloat()());
    case TweenValueKind::Vec2: return TweenDriver::Pack(get.AsVec2()());
    case TweenValueKind::Vec3: return TweenDriver::Pack(get.AsVec3()());
    case TweenValueKind::Color: return TweenDriver::Pack(get.AsColor()());
    default: return TweenValue{};
  }
}

void WriteCustom(TweenSetter& set, const TweenValue& v) {
  switch (set.Kind()) {
    case TweenValueKind::Float: set.AsFloat()(v.v[0]); break;
    case TweenValueKind::Vec2: set.AsVec2()(Vec2{v.v[0], v.v[1]}); break;
    case TweenValueKind::Vec3: set.AsVec3()(TweenDriver::ToVec3(v)); break;
    case TweenValueKind::Color: set.AsColor()(ColorRGBA{v.v[0], v.v[1], v.v[2], v.v[3]}); break;
    default: break;
  }
}

}  // namespace

// Unused floats are zero, so sums and blends that run over all four components leave them at zero.
TweenValue TweenDriver::Pack(float v) { return {{v, 0.0f, 0.0f, 0.0f}}; }
TweenValue TweenDriver::Pack(const Vec2& v) { return {{v.x, v.y, 0.0f, 0.0f}}; }
TweenValue TweenDriver::Pack(const Vec3& v) { return {{v.x, v.y, v.z, 0.0f}}; }
TweenValue TweenDriver::Pack(const ColorRGBA& c) { return {{c.r, c.g, c.b, c.a}}; }
TweenValue TweenDriver::Pack(const Quat& q) { return {{q.x, q.y, q.z, q.w}}; }

// Dereferences the object or calls the getter without a liveness check, so callers test
// TargetsAlive first.
TweenValue TweenDriver::Read(TweenRecord& r) {
  TweenValue out;
  switch (r.property) {
    case TweenProperty::None: break;
    case TweenProperty::Custom: out = ReadCustom(r.get); break;
    case TweenProperty::Position: out = Pack(r.object->Position()); break;
    case TweenProperty::LocalPosition: out = Pack(r.object->LocalPosition()); break;
    case TweenProperty::Rotation: out = Pack(r.object->Rotation()); break;
    case TweenProperty::LocalRotation: out = Pack(r.object->LocalRotation()); break;
    case TweenProperty::LocalScale: out = Pack(r.object->LocalScale()); break;
  }
  return out;
}

void TweenDriver::Write(TweenRecord& r, const TweenValue& computed) {
  TweenValue value = computed;
  // A partial mask costs a fresh read on every write, so a custom tween's getter runs then too,
  // not just at the start.
  if (r.mask != kAllComponents) {
    // Single-axis and alpha tweens leave the other components to whoever else moves them.
    value = Read(r);
    // With only bit 1 set, a current value of (5, 1, 0) and a computed y of 3 are written as (5,
    // 3, 0).
    Merge(value, computed, r.mask);
  }
  switch (r.property) {
    case TweenProperty::None: break;
    case TweenProperty::Custom: WriteCustom(r.set, value); break;
    case TweenProperty::Position: r.object->SetPosition(ToVec3(value)); break;
    case TweenProperty::LocalPosition: r.object->SetLocalPosition(ToVec3(value)); break;
    case TweenProperty::Rotation: r.object->SetRotation(ToQuat(value)); break;
    case TweenProperty::LocalRotation: r.object->SetLocalRotation(ToQuat(value)); break;
    case TweenProperty::LocalScale: r.object->SetLocalScale(ToVec3(value)); break;
  }
}

void TweenDriver::CaptureStart(TweenRecord& r) {
  // A second run would add a relative end to the start twice, hence the startKnown test. A dead
  // target leaves the record unchanged.
  if (r.property == TweenProperty::None || r.startKnown || !TargetsAlive(r)) return;
  const TweenValue current = Read(r);
  switch (r.mode) {
    case TweenMode::Lerp:
      r.from = current;
      // From here on the end is absolute: a Y of 2 with a relative 3 gives 5. Components outside
      // the mask are not summed, as Write drops them anyway.
      if (r.relative) Merge(r.to, Add(current, r.to), r.mask);
      break;
    case TweenMode::Slerp:
      r.from = current;
      // The given rotation stands on the right of the product, so it is applied about the object's
      // own axes as they are at the start.
      if (r.relative) r.to = Pack(ToQuat(current) * ToQuat(r.to));
      break;
    case TweenMode::EulerShortest:
      // from and to hold angles in degrees, while base and extra hold the matching start and end
      // quaternions. Compute returns those two at the ends without another conversion.
      r.base = current;
      r.from = Pack(math::ToEuler(ToQuat(current)));
      if (r.relative) r.to = Add(r.from, r.to);
      r.extra = Pack(math::Euler(EulerOf(r.to)));
      break;
    default:
      // Turns and punches keep the rest value in base; their to is an amount added to it, so
      // SetRelative changes nothing for them.
      r.base = current;
      break;
  }
  r.startKnown = true;
}

void TweenDriver::ApplyFrom(TweenRecord& r, const TweenValue* start) {
  if (r.mode != TweenMode::Lerp && r.mode != TweenMode::Slerp && r.mode != TweenMode::EulerShortest) {
    log::warn("tween: From() does not apply to turns and punches; ignored");
    return;
  }
  if (!TargetsAlive(r)) return;
  TweenValue given;
  if (start != nullptr) {
    given = *start;
    // The number arrives in the first float whatever the axis: 7 for a Y move becomes (0, 7, 0,
    // 0), otherwise Merge would pick up the zero in the second float.
    if (r.inputKind == TweenValueKind::Float && r.valueKind != TweenValueKind::Float) {
      // A single-axis start value goes into the axis the tween writes.
      for (int i = 0; i < 4; ++i) given.v[i] = HasComponent(r.mask, i) ? start->v[0] : 0.0f;
    }
  }
  const TweenValue current = Read(r);
  if (r.mode == TweenMode::Lerp) {
    // Resolved before r.to is overwritten below. With a current value of 2 and a given end of 5,
    // From() plays 5 to 2, From(1) plays 1 to 5, and a relative From() plays 7 to 2.
    const TweenValue end = r.relative ? Add(current, r.to) : r.to;
    r.from = current;
    r.to = current;
    Merge(r.from, start != nullptr ? given : end, r.mask);
    if (start != nullptr) Merge(r.to, end, r.mask);
  } else if (r.mode == TweenMode::Slerp) {
    const TweenValue end = r.relative ? Pack(ToQuat(current) * ToQuat(r.to)) : r.to;
    r.from = start != nullptr ? given : end;
    r.to = start != nullptr ? end : current;
  } else {
    const Vec3 currentEuler = math::ToEuler(ToQuat(current));
    const TweenValue end = r.relative ? Pack(currentEuler + EulerOf(r.to)) : r.to;
    r.from = start != nullptr ? given : end;
    r.to = start != nullptr ? end : Pack(currentEuler);
    r.base = Pack(math::Euler(EulerOf(r.from)));
    // When the tween ends at the current rotation, the quaternion just read is kept as it is, not
    // rebuilt from its Euler angles.
    r.extra = start != nullptr ? Pack(math::Euler(EulerOf(r.to))) : current;
  }
  // Keeps the capture at the end of the delay from reading back the value written below as a new
  // start.
  r.startKnown = true;
  Write(r, Compute(r, 0.0f));
}

void TweenDriver::ApplyAny(TweenRecord& r, float progress) {
  if (r.property == TweenProperty::None || !TargetsAlive(r)) return;
  Write(r, Compute(r, progress));
}

TweenValue TweenDriver::Compute(const TweenRecord& r, float progress) {
  // Written as a negated comparison so that a NaN progress also counts as the start. Both ends are
  // judged by progress, not by the eased value, so the modes that return a stored end reach it
  // whatever the ease gives.
  const bool atStart = !(progress > 0.0f);
  const bool atEnd = progress >= 1.0f;
  const float e = EvaluateEase(r.ease, progress);
  switch (r.mode) {
    case TweenMode::Lerp: {
      if (atStart) return r.from;
      if (atEnd) return r.to;
      TweenValue out;
      for (int i = 0; i < 4; ++i) out.v[i] = r.from.v[i] + (r.to.v[i] - r.from.v[i]) * e;
      return out;
    }
    case TweenMode::Slerp:
      if (atStart) return r.from;
      if (atEnd) return r.to;
      return Pack(glm::slerp(ToQuat(r.from), ToQuat(r.to), e));
    case TweenMode::EulerShortest: {
      if (atStart) return r.base;
      if (atEnd) return r.extra;
      Vec3 angles;
      // The shortest difference is taken for each angle separately: from 350 to 10 it is +20, so
      // an eased value of 0.5 gives 360.
      for (int i = 0; i < 3; ++i) angles[i] = r.from.v[i] + math::DeltaAngle(r.from.v[i], r.to.v[i]) * e;
      return Pack(math::Euler(angles));
    }
    case TweenMode::TurnSelf:
      // The angles are scaled before the rotation is built, so a 360 degree turn passes through
      // 180 at an eased value of 0.5; blending two equal end rotations would show no motion.
      // Multiplying on the right turns about the object's own axes, on the left about its
      // parent's.
      return atStart ? r.base : Pack(ToQuat(r.base) * math::Euler(EulerOf(r.to) * e));
    case TweenMode::TurnParent:
      return atStart ? r.base : Pack(math::Euler(EulerOf(r.to) * e) * ToQuat(r.base));
    case TweenMode::TurnAroundSelf:
      // Here to holds the degrees in its first float, and extra holds the axis.
      return atStart ? r.base : Pack(ToQuat(r.base) * math::AngleAxis(r.to.v[0] * e, ToVec3(r.extra)));
    case TweenMode::TurnAroundParent:
      return atStart ? r.base : Pack(math::AngleAxis(r.to.v[0] * e, ToVec3(r.extra)) * ToQuat(r.base));
    case TweenMode::Punch: {
      // A punch's shape is its vibrato and elasticity; it ignores the ease.
      if (atStart || atEnd) return r.base;
      // extra carries the vibrato, stored as a float, and then the elasticity.
      const float k = PunchCurve(progress, static_cast<int>(r.extra.v[0]), r.extra.v[1]);
      TweenValue out;
      for (int i = 0; i < 4; ++i) out.v[i] = r.base.v[i] + r.to.v[i] * k;
      return out;
    }
    case TweenMode::PunchRotation: {
      if (atStart || atEnd) return r.base;
      const float k = PunchCurve(progress, static_cast<int>(r.extra.v[0]), r.extra.v[1]);
      return Pack(ToQuat(r.base) * math::Euler(EulerOf(r.to) * k));
    }
  }
  // Reached only by a mode that no case above handles.
  return r.to;
}

// A sine with one half wave per swing, under an amplitude that falls linearly to zero. With
// vibrato 2 and elasticity 0.5, t = 0.25 gives 0.75 * 1 = 0.75, and t = 0.75 gives 0.25 * -0.5 =
// -0.125. A vibrato below 1 counts as one swing, and a NaN time gives 0.
float TweenDriver::PunchCurve(float t, int vibrato, float elasticity) {
  if (!(t > 0.0f) || t >= 1.0f) return 0.0f;
  const int swings = vibrato < 1 ? 1 : vibrato;
  float s = std::sin(math::kPi * static_cast<float>(swings) * t);
  if (s < 0.0f) s *= math::Clamp01(elasticity);
  return (1.0f - t) * s;
}

}  // namespace rs
