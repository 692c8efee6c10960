#pragma once
// The pooled state of one tween, sequence or sequence call. Internal to the tweening library:
// game code holds TweenHandle / SequenceHandle, never a record.

#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAccessor.h"
#include "platform/tween/TweenTypes.h"

#include <cstdint>

namespace rs {

class SceneObject;

/// Marks "no record" in the links between records.
inline constexpr uint32_t kNoTweenSlot = 0xffffffffu;

/// Up to four floats: a float (x), Vec2, Vec3, colour (r, g, b, a) or quaternion (x, y, z, w).
struct TweenValue {
  float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

/// Where a record is in its life.
enum class TweenState : uint8_t {
  Free,   // in the pool's free list
  Alive,  // playing, paused or waiting for its delay
  Dead,   // killed or completed; its slot is returned at the end of the next update
};

enum class TweenKind : uint8_t {
  Tween,     // drives a value (or nothing: a delayed call)
  Sequence,  // drives child records along its own timeline
  Call,      // a callback placed on a sequence's timeline
};

/// What a tween writes to.
enum class TweenProperty : uint8_t {
  None,  // nothing: delayed calls and empty tweens
  Custom,
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  LocalScale,
};

/// How the written value is computed from the eased progress.
enum class TweenMode : uint8_t {
  Lerp,              // from + (to - from) * e, per component
  Slerp,             // rotation to a rotation
  EulerShortest,     // Euler angles, each the shortest way; written as a rotation
  TurnSelf,          // base * Euler(to * e)
  TurnParent,        // Euler(to * e) * base
  TurnAroundSelf,    // base * AngleAxis(to.x * e, axis)
  TurnAroundParent,  // AngleAxis(to.x * e, axis) * base
  Punch,             // base + to * punch(t)
  PunchRotation,     // base * Euler(to * punch(t))
};

/// Bits of the components a tween writes; the others keep the value they have when written.
inline constexpr uint8_t kAllComponents = 0xf;

/// Bits of TweenRecord::callbacks: which callbacks are set (so the update never reads the others).
inline constexpr uint8_t kOnStart = 1u << 0;
inline constexpr uint8_t kOnUpdate = 1u << 1;
inline constexpr uint8_t kOnLoopComplete = 1u << 2;
inline constexpr uint8_t kOnComplete = 1u << 3;

/// One pooled tween, sequence or sequence call. What the update of a plain tween reads is in its
/// first two cache lines: the state, options and clock in the first, the values and the setter
/// of a custom tween in the second.
struct alignas(64) TweenRecord {
  // ---- identity, state, options and the clock ----
  uint32_t generation = 0;  // 0 once killed: handles and running loops compare against it
  TweenState state = TweenState::Free;
  TweenKind kind = TweenKind::Tween;
  TweenProperty property = TweenProperty::None;
  TweenMode mode = TweenMode::Lerp;
  TweenValueKind valueKind = TweenValueKind::None;
  /// The kind the caller passes to From(value): Float for single-axis and alpha tweens.
  TweenValueKind inputKind = TweenValueKind::None;
  uint8_t mask = kAllComponents;
  uint8_t callbacks = 0;
  Ease ease = kDefaultEase;
  LoopMode loopMode = LoopMode::Restart;
  bool unscaled = false;
  bool relative = false;
  bool paused = false;
  bool started = false;       // the delay is over and the start values are known
  bool startKnown = false;    // start values were set by From() before the start
  bool completed = false;     // reached its end (nested records may be rewound and complete again)
  bool skipHidden = false;    // no writes inside a pass while its object is inactive in the hierarchy
  bool writeSkipped = false;  // its last update wrote nothing (it was at skippedProgress)
  int loops = 1;              // kLoopForever for endless
  float duration = 0.0f;
  float delay = 0.0f;
  float position = 0.0f;  // seconds since the start, delay included (local time inside a sequence)
  int loopsDone = 0;      // passes completed
  uint32_t parent = kNoTweenSlot;
  /// The object whose memory the writes touch; checked alive before every read and write.
  ObjectId driven{};
  /// Kill key and lifetime link (defaults to the driven object).
  ObjectId target{};

  // ---- values, and the setter of custom tweens (its kind is valueKind) ----
  alignas(64) TweenValue from;
  TweenValue to;
  TweenSetter set;

  SceneObject* object = nullptr;
  TweenValue base;   // start rotation or start value of turns and punches
  TweenValue extra;  // turn axis; punch vibrato (x) and elasticity (y); exact Euler end rotation
  float skippedProgress = 0.0f;  // where the value was (0..1) when its write was skipped

  // ---- kill id and sequence links ----
  bool hasId = false;
  int id = 0;
  uint32_t firstChild = kNoTweenSlot;
  uint32_t lastChild = kNoTweenSlot;
  uint32_t next = kNoTweenSlot;
  uint32_t prev = kNoTweenSlot;
  float startInParent = 0.0f;    // where this record starts on its parent's timeline
  bool touched = false;          // the parent's playhead has reached it
  float lastAppendStart = 0.0f;  // (sequence) start of the last appended entry, for Join
  float playhead = 0.0f;         // (sequence) position on its timeline within the current pass
  int pass = 0;                  // (sequence) the pass the playhead is in

  /// The getter of custom tweens (read at the start and by single-axis writes).
  TweenGetter get;
};

/// What a new tween drives and how (set once by the Tween factory functions).
struct TweenShape {
  TweenProperty property = TweenProperty::None;
  TweenMode mode = TweenMode::Lerp;
  TweenValueKind valueKind = TweenValueKind::None;
  TweenValueKind inputKind = TweenValueKind::None;
  uint8_t mask = kAllComponents;
};

/// The callbacks of a record, kept apart from the per-frame data.
struct TweenCallbacks {
  TweenCallback onStart;
  TweenCallback onUpdate;
  TweenCallback onLoopComplete;
  TweenCallback onComplete;
};

/// The callback behind one kOn... bit.
inline TweenCallback& CallbackOf(TweenCallbacks& callbacks, uint8_t which) {
  switch (which) {
    case kOnStart: return callbacks.onStart;
    case kOnUpdate: return callbacks.onUpdate;
    case kOnLoopComplete: return callbacks.onLoopComplete;
    default: return callbacks.onComplete;
  }
}

}  // namespace rs
