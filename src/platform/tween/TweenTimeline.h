#pragma once
// Moves tweens and sequences along their timelines. Internal to the tweening library.

#include "platform/tween/TweenPool.h"

namespace rs {

/// The playback rules of records: delay, passes and loops, start capture, callbacks, completion,
/// and a sequence driving its children. Callbacks may kill, complete or create any record; every
/// step after a callback first checks that its record is still the one it was.
class TweenTimeline {
 public:
  explicit TweenTimeline(TweenPool& pool) : pool_(pool) {}

  /// Plays a top-level record on by `delta` seconds; a record that completes is killed.
  void Advance(uint32_t slot, float delta);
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
  bool MoveWithinOnlyPass(TweenRecord& r, float position);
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
