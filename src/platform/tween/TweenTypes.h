#pragma once
// Small public types shared by the tweening interface.

#include "platform/core/Math.h"
#include "platform/tween/SmallFunction.h"

#include <cstdint>

namespace rs {

/// How a looping tween starts each new pass.
enum class LoopMode : uint8_t {
  /// Every pass plays from the start value to the end value again.
  Restart,
  /// Passes alternate: start to end, then end back to start, and so on.
  Yoyo,
};

/// The axes an additive turn is measured about.
enum class TurnSpace {
  /// The object's own axes: the turn is applied after its current local rotation.
  Self,
  /// The parent's axes (the world's when the object has no rotated parent).
  Parent,
};

/// One component of a vector value.
enum class Axis { X, Y, Z };

/// A loop count that never ends; the tween runs until it is killed or its target is destroyed.
inline constexpr int kLoopForever = -1;

/// A callback of a tween or sequence (start, step, loop, completion, appended calls). Runs on the
/// main thread inside the tween update; it may start, kill or complete any tween, itself included.
using TweenCallback = SmallFunction<void()>;

/// Reads or writes the value a generic tween drives. Called on the main thread only while the
/// tween's target object is alive.
using FloatGetter = SmallFunction<float()>;
using FloatSetter = SmallFunction<void(float)>;
using Vec2Getter = SmallFunction<Vec2()>;
using Vec2Setter = SmallFunction<void(const Vec2&)>;
using Vec3Getter = SmallFunction<Vec3()>;
using Vec3Setter = SmallFunction<void(const Vec3&)>;
using ColorGetter = SmallFunction<ColorRGBA()>;
using ColorSetter = SmallFunction<void(const ColorRGBA&)>;

}  // namespace rs
