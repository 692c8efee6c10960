#pragma once
// Moves tweens and sequences along their timelines. Internal to the tweening library.

#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenPool.h"

#include <algorithm>

namespace rs {

/// The playback rules of records: delay, passes and loops, start capture, callbacks, completion,
/// and a sequence driving its children. Callbacks may kill, complete or create any record; every
/// step after a callback first checks that its record is still the one it was.
class TweenTimeline {
 public:
  explicit TweenTimeline(TweenPool& pool) : pool_(pool) {}

  /// Plays the top-level record `r` in `slot` on by `delta` seconds; a record that completes is
  /// killed. Inline, with the common case first: most frames of most tweens are one pass under
  /// way with no step callback, which needs the same arithmetic as MoveTo and Locate without the
  /// branches for delays, loops, sequences and callbacks.
  void Advance(uint32_t slot, TweenRecord& r, float delta) {
    const float position = r.position + std::max(delta, 0.0f);
    if (!MoveWithinOnlyPass(r, position)) MoveTo(slot, position, true, false);
  }
  /// Jumps to the end (of the current pass, for endless loops), running what a sequence still had
  /// to run and the completion callback, then kills the record.
  void Complete(uint32_t slot);
  /// Marks the record and everything nested in it dead, without callbacks.
  void Kill(uint32_t slot);

  /// Seconds a record takes inside a sequence: its delay plus all its passes.
  static float Span(const TweenRecord& r);

 private:
  struct Place {
    int pass = 0;         // the pass the playhead is in
    float progress = 0;   // 0..1 through the value, yoyo already folded in
    bool finished = false;
    int passesDone = 0;
  };

  /// MoveTo(position) forward for a plain tween that stays inside its only pass; false (and
  /// nothing changed) for anything else.
  static bool MoveWithinOnlyPass(TweenRecord& r, float position) {
    if (r.kind != TweenKind::Tween || !r.started || r.loops != 1 || !(r.duration > 0.0f) || position < r.delay ||
        (r.callbacks & kOnUpdate) != 0) {
      return false;
    }
    const float passes = std::max(0.0f, position - r.delay) / r.duration;
    if (!(passes < 1.0f)) return false;
    r.position = position;
    const uint32_t generation = r.generation;
    TweenDriver::Apply(r, passes);
    if (r.generation != generation) return true;  // its own setter killed it
    r.loopsDone = 0;
    r.completed = false;
    return true;
  }
  bool MoveTo(uint32_t slot, float position, bool forward, bool finishNow);
  Place Locate(TweenRecord& r, float position, bool forward, bool finishNow) const;
  void KeepEndlessBounded(TweenRecord& r, Place& place) const;
  bool PlaySequence(uint32_t slot, const Place& place);
  bool Sweep(uint32_t slot, float time, bool forward);
  bool SweepForward(uint32_t slot, uint32_t generation, float time);
  bool SweepBackward(uint32_t slot, uint32_t generation, float time);
  /// Runs one callback (a kOn... bit) if set; false when the record died meanwhile.
  bool Fire(uint32_t slot, uint32_t generation, uint8_t which);

  TweenPool& pool_;
};

}  // namespace rs
