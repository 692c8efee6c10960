#pragma once
// Reads, computes and writes the value a tween drives. Internal to the tweening library.

#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenRecord.h"

namespace rs {

/// The value side of a tween: packing, the start capture, the eased value and the write to the
/// target. Every function that touches a target checks first that it is still alive.
class TweenDriver {
 public:
  /// Packs a value into the four floats of a record (quaternions as x, y, z, w).
  static TweenValue Pack(float v);
  static TweenValue Pack(const Vec2& v);
  static TweenValue Pack(const Vec3& v);
  static TweenValue Pack(const ColorRGBA& c);
  static TweenValue Pack(const Quat& q);
  /// Unpacks what Pack stored.
  static Vec3 ToVec3(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
  static Quat ToQuat(const TweenValue& v) { return Quat{v.v[3], v.v[0], v.v[1], v.v[2]}; }

  /// True while the driven object and the kill target (when set) are both alive.
  static bool TargetsAlive(const TweenRecord& r) {
    return Alive(r.driven) && (r.target == r.driven || Alive(r.target));
  }

  /// Reads the start values when the delay ends (unless From() set them).
  static void CaptureStart(TweenRecord& r);
  /// From(): the current value becomes the end, `start` (or end-relative start) the start, and the
  /// target jumps to the start now. `start` null means "the configured end value".
  static void ApplyFrom(TweenRecord& r, const TweenValue* start);
  /// Writes the value at `progress` (0 start, 1 end of a pass); the ends are exact.
  static void Apply(TweenRecord& r, float progress) {
    if (r.property == TweenProperty::Custom && r.valueKind == TweenValueKind::Float && r.mode == TweenMode::Lerp &&
        r.mask == kAllComponents) {
      if (TargetsAlive(r)) ApplyFloat(r, progress);
      return;
    }
    if (r.skipHidden && SkipsWrite(r, progress)) return;
    ApplyAny(r, progress);
  }

  /// Asks the memory whether the object of a SetSkipWhileHidden tween is shown (its liveness is
  /// checked first, so it should be at hand already).
  static void PrefetchShown(const TweenRecord& r) {
    if (r.skipHidden && r.object != nullptr && TargetsAlive(r)) r.object->PrefetchActiveInHierarchy();
  }

  /// Writes the value the last update skipped while its object was hidden, if it skipped one.
  static void CatchUp(TweenRecord& r) {
    if (!r.writeSkipped) return;
    r.writeSkipped = false;
    if (TargetsAlive(r)) Write(r, Compute(r, r.skippedProgress));
  }

  /// Offset factor of a punch at linear time t: thrown towards +1 first, swinging back with
  /// decaying amplitude, 0 at both ends. `vibrato` swings in all; `elasticity` scales the swings
  /// past the rest value (0: never past it, 1: as far as the other side).
  static float PunchCurve(float t, int vibrato, float elasticity);

 private:
  static bool Alive(ObjectId id) { return id.slot == 0 || Object::IsAlive(id); }
  /// SetSkipWhileHidden: true (and the skip noted) for a write inside a pass to a hidden object.
  /// The ends stay, so the next pass starts from what the last one wrote, as if nothing was skipped.
  static bool SkipsWrite(TweenRecord& r, float progress) {
    r.writeSkipped = progress > 0.0f && progress < 1.0f && r.object != nullptr && TargetsAlive(r) &&
                     !r.object->ActiveInHierarchy();
    if (r.writeSkipped) r.skippedProgress = progress;
    return r.writeSkipped;
  }
  /// Apply for a plain float through its setter: the arithmetic of Compute's Lerp for one value.
  static void ApplyFloat(TweenRecord& r, float progress) {
    const float e = EvaluateEase(r.ease, progress);
    const float from = r.from.v[0];
    const float to = r.to.v[0];
    const float value = !(progress > 0.0f) ? from : progress >= 1.0f ? to : from + (to - from) * e;
    r.set.AsFloat()(value);
  }
  static void ApplyAny(TweenRecord& r, float progress);
  static TweenValue Read(TweenRecord& r);
  static void Write(TweenRecord& r, const TweenValue& value);
  static TweenValue Compute(const TweenRecord& r, float progress);
};

}  // namespace rs
