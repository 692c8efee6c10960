#pragma once
#include "platform/tween/TweenHandle.h"

namespace rs {

/// A handle to a sequence: a timeline of tweens, intervals and calls that plays as one tween,
/// with its own delay, loops, time base and callbacks. Entries are placed when they are added:
/// set a tween's options before adding it. A tween added here is owned by the sequence from then
/// on: it plays on the sequence's time (its own SetUnscaled and Pause do not apply), endless
/// loops inside count once, and killing the sequence kills it. Killing an added tween stops only
/// that tween; the timeline goes on. Calls fire when the playhead passes them forwards.
class SequenceHandle : public TweenControls<SequenceHandle> {
 public:
  /// An inactive handle (for fields that hold no sequence yet).
  SequenceHandle() = default;

  /// Places `tween` at the end of the timeline. It must be new: not started, not in a sequence.
  SequenceHandle Append(const TweenHandle& tween) const;
  /// Places `tween` to start with the entry added last (tween, interval or call).
  SequenceHandle Join(const TweenHandle& tween) const;
  /// Places `tween` at `seconds` on the timeline; it may overlap other entries.
  SequenceHandle Insert(float seconds, const TweenHandle& tween) const;
  /// Adds `seconds` of waiting at the end.
  SequenceHandle AppendInterval(float seconds) const;
  /// Calls `callback` when the playhead reaches the end of what is placed so far.
  SequenceHandle AppendCall(TweenCallback callback) const;
  /// Calls `callback` at `seconds` on the timeline.
  SequenceHandle InsertCall(float seconds, TweenCallback callback) const;

  /// Seconds one pass of the timeline lasts (0 once inactive).
  float Duration() const;

  /// The same sequence as a plain handle (to keep in a TweenHandle field or nest in another).
  operator TweenHandle() const;  // NOLINT: a sequence is a tween

 private:
  friend class Tween;
  SequenceHandle(uint32_t slot, uint32_t generation) : TweenControls(slot, generation) {}
  enum class Where { End, WithLast, At };
  SequenceHandle Add(const TweenHandle& tween, Where where, float seconds) const;
  /// Links a placed record at `start` and stretches the timeline to hold it.
  void Place(uint32_t child, float start, bool setsJoinPoint) const;
};

}  // namespace rs
