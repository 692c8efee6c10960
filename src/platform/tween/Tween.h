#pragma once
// The game's entry point to tweening:
//   Tween::Move(coin, top, 1.2f).SetEase(Ease::OutBack).OnComplete([this] { Vanish(); });
//   uiTween = Tween::Fade(label, get, set, 1.0f, 1.0f).SetDelay(2.0f).SetUnscaled();
//   Tween::DelayedCall(0.25f, [this] { ActivateCoins(); }).SetUnscaled();
//   Tween::KillTarget(rotator);

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenTypes.h"

namespace rs {

class Object;
class SceneObject;
struct TweenRecord;
struct TweenShape;
struct TweenValue;

/// Starts tweens on the current TweenSystem. Every tween plays from the next tween update (after
/// the every-frame hooks), reads its start value when its delay ends, lands exactly on its end
/// value even when a frame overshoots, and is killed without being touched again when its target
/// object is destroyed. Durations and delays are seconds of scaled time unless SetUnscaled();
/// angles are degrees; positions are world units. A zero duration applies the end value on the
/// next update. With no TweenSystem a call asserts in debug builds and returns an inactive handle.
/// Main thread only, callbacks included.
class Tween {
 public:
  Tween() = delete;

  // ---- positions (world or local; one axis leaves the others to whoever moves them) ----
  static TweenHandle Move(SceneObject& object, const Vec3& to, float duration);
  static TweenHandle MoveAxis(SceneObject& object, Axis axis, float to, float duration);
  static TweenHandle MoveX(SceneObject& object, float to, float duration) { return MoveAxis(object, Axis::X, to, duration); }
  static TweenHandle MoveY(SceneObject& object, float to, float duration) { return MoveAxis(object, Axis::Y, to, duration); }
  static TweenHandle MoveZ(SceneObject& object, float to, float duration) { return MoveAxis(object, Axis::Z, to, duration); }
  static TweenHandle LocalMove(SceneObject& object, const Vec3& to, float duration);
  static TweenHandle LocalMoveAxis(SceneObject& object, Axis axis, float to, float duration);
  static TweenHandle LocalMoveX(SceneObject& object, float to, float duration) { return LocalMoveAxis(object, Axis::X, to, duration); }
  static TweenHandle LocalMoveY(SceneObject& object, float to, float duration) { return LocalMoveAxis(object, Axis::Y, to, duration); }
  static TweenHandle LocalMoveZ(SceneObject& object, float to, float duration) { return LocalMoveAxis(object, Axis::Z, to, duration); }

  // ---- rotations ----
  /// To a rotation, along the shortest arc (world or local).
  static TweenHandle Rotate(SceneObject& object, const Quat& to, float duration);
  static TweenHandle LocalRotate(SceneObject& object, const Quat& to, float duration);
  /// To Euler angles (degrees), each angle the shortest way from the current one (350 to 10
  /// goes +20), world or local.
  static TweenHandle RotateEuler(SceneObject& object, const Vec3& toDegrees, float duration);
  static TweenHandle LocalRotateEuler(SceneObject& object, const Vec3& toDegrees, float duration);
  /// Adds Euler angles (degrees, any size: 360 is a full turn) to the local rotation, about the
  /// object's own axes or its parent's.
  static TweenHandle Turn(SceneObject& object, const Vec3& byDegrees, float duration,
                          TurnSpace space = TurnSpace::Self);
  /// Adds `degrees` about `axis` (need not be unit length) to the local rotation.
  static TweenHandle TurnAround(SceneObject& object, const Vec3& axis, float degrees, float duration,
                                TurnSpace space = TurnSpace::Self);

  // ---- scale (local) ----
  static TweenHandle Scale(SceneObject& object, const Vec3& to, float duration);
  static TweenHandle Scale(SceneObject& object, float uniformTo, float duration);

  // ---- punches: thrown towards start + offset, swinging back with decaying amplitude and ending
  // exactly at the start value. `vibrato` swings in all, `elasticity` 0..1 how far each swing
  // goes past the start. They ignore the ease. ----
  static TweenHandle PunchPosition(SceneObject& object, const Vec3& offset, float duration,
                                   int vibrato = 10, float elasticity = 1.0f);
  static TweenHandle PunchRotation(SceneObject& object, const Vec3& offsetDegrees, float duration,
                                   int vibrato = 10, float elasticity = 1.0f);
  static TweenHandle PunchScale(SceneObject& object, const Vec3& offset, float duration,
                                int vibrato = 10, float elasticity = 1.0f);

  // ---- values of any object, through a getter and a setter. `target` is what the accessors
  // touch: the tween dies with it and Tween::KillTarget(target) finds it. Interface colours,
  // anchored positions and material colour properties go through these. ----
  static TweenHandle Float(Object& target, FloatGetter getter, FloatSetter setter, float to, float duration);
  static TweenHandle Vector2(Object& target, Vec2Getter getter, Vec2Setter setter, const Vec2& to,
                             float duration);
  /// One axis (X or Y) of a Vec2 value.
  static TweenHandle Vector2Axis(Object& target, Vec2Getter getter, Vec2Setter setter, Axis axis, float to,
                                 float duration);
  static TweenHandle Vector3(Object& target, Vec3Getter getter, Vec3Setter setter, const Vec3& to,
                             float duration);
  static TweenHandle Color(Object& target, ColorGetter getter, ColorSetter setter, const ColorRGBA& to,
                           float duration);
  /// Only the alpha of a colour; red, green and blue stay as the setter finds them.
  static TweenHandle Fade(Object& target, ColorGetter getter, ColorSetter setter, float alpha, float duration);
  static TweenHandle PunchVector2(Object& target, Vec2Getter getter, Vec2Setter setter, const Vec2& offset,
                                  float duration, int vibrato = 10, float elasticity = 1.0f);
  static TweenHandle PunchVector3(Object& target, Vec3Getter getter, Vec3Setter setter, const Vec3& offset,
                                  float duration, int vibrato = 10, float elasticity = 1.0f);

  // ---- plain floats: `onStep` receives every value from `from` to `to` ----
  static TweenHandle Float(float from, float to, float duration, FloatSetter onStep);
  /// The same, bound to `target`: it dies with it and KillTarget finds it.
  static TweenHandle Float(Object& target, float from, float to, float duration, FloatSetter onStep);

  // ---- timers and sequences ----
  /// Calls `callback` once after `delay` seconds (SetUnscaled() for real-time waits).
  static TweenHandle DelayedCall(float delay, TweenCallback callback);
  /// The same, dropped without calling if `target` is destroyed first.
  static TweenHandle DelayedCall(Object& target, float delay, TweenCallback callback);
  /// A new empty sequence; an empty one completes on its first update.
  static SequenceHandle Sequence();

  // ---- killing and queries (safe from inside any callback) ----
  /// Kills every tween whose target is `target` (nested in sequences too); with `complete`, each
  /// first jumps to its end and runs its completion callback. Returns how many.
  static int KillTarget(const Object& target, bool complete = false);
  static int KillId(int id, bool complete = false);
  static int KillAll(bool complete = false);
  /// True while some alive tween has `target` as its target.
  static bool IsTweening(const Object& target);

 private:
  /// A new record of `shape` driving `object` (transform tweens), or bound to `target` (generic
  /// ones); `extra` fills the record's extra value when given. `record` receives the record
  /// (nullptr when there is no tween system).
  static TweenHandle Make(const TweenShape& shape, Object* target, SceneObject* object, const TweenValue& to,
                          float duration, const TweenValue* extra = nullptr, TweenRecord** record = nullptr);
  /// A generic tween through accessors (defined where it is used, in Tween.cpp).
  template <class Getter, class Setter>
  static TweenHandle MakeCustom(const TweenShape& shape, Object& target, Getter getter, Setter setter,
                                const TweenValue& to, float duration, const TweenValue* extra = nullptr);
};

}  // namespace rs
