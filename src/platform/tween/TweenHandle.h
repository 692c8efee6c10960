#pragma once
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

#include <cstdint>

namespace rs {

class Object;
class Tween;
class TweenSystem;
struct TweenRecord;

/// What every handle of the tweening library can do: options and callbacks set fluently
/// (`Tween::Move(obj, to, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(...)`), control
/// and queries. A handle is a small value: copy it, keep it in a field, kill through it later.
/// Once its tween has completed, been killed or lost its target, every call does nothing and the
/// queries read as inactive; it never dangles. Options and callbacks are meant to be set before
/// the tween starts (its first update after the delay). Main thread only.
template <class Self>
class TweenControls {
 public:
  /// Alive: playing, paused, or waiting for its delay.
  bool IsActive() const;
  /// Alive and not paused.
  bool IsPlaying() const;
  /// Seconds played since it was created, delay included (endless loops count from a recent
  /// pass, so the clock stays precise); 0 once inactive.
  float Elapsed() const;

  /// Stops it where it is (`complete` false) or first jumps it to its end value and runs its
  /// completion callback (`complete` true; a sequence also runs the calls it had still to make).
  /// Nothing else runs afterwards. Safe from any callback, its own included.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  void Pause() const;
  void Play() const;
  /// Writes the value its last update skipped (SetSkipWhileHidden), if it skipped one; nothing
  /// else runs. For an object that has just been shown again.
  void CatchUp() const;

  /// The curve its value follows (default OutQuad; sequences: Linear over their timeline).
  Self SetEase(Ease ease) const;
  /// Seconds to wait before it starts; its start value is read when the wait ends.
  Self SetDelay(float seconds) const;
  /// Plays `count` passes (kLoopForever: endless; 0 counts as 1). Not for tweens in a sequence.
  Self SetLoops(int count, LoopMode mode = LoopMode::Restart) const;
  /// The end value becomes "start + given" instead of "given".
  Self SetRelative(bool relative = true) const;
  /// Runs on unscaled time, so it moves on while the global time scale is 0.
  Self SetUnscaled(bool unscaled = true) const;
  /// While the object it moves is inactive in the hierarchy, an update that leaves it inside a
  /// pass writes nothing (its clock and callbacks go on as usual; the update that ends it writes
  /// the end value, and a kill writes what was skipped). For looks that nobody sees or reads
  /// while hidden: call CatchUp() when the object is shown again. Custom tweens write as usual.
  Self SetSkipWhileHidden(bool skip = true) const;
  /// An id for Tween::KillId.
  Self SetId(int id) const;
  /// The object Tween::KillTarget finds it by (by default the object it animates); the tween is
  /// also killed when this object is destroyed.
  Self SetTarget(const Object& target) const;

  /// Turns it around: it plays from its given end value (with SetRelative called first: the
  /// current value + given) to the value the target has now, and the target jumps to that start
  /// at once. Not for turns and punches.
  Self From() const;
  /// Plays from `start` to its given end; the target jumps to `start` at once. The value must be
  /// of the tween's kind (a float for single-axis moves and fades).
  Self From(float start) const;
  Self From(const Vec2& start) const;
  Self From(const Vec3& start) const;
  Self From(const ColorRGBA& start) const;
  Self From(const Quat& start) const;

  /// When its delay is over, before the first value is written.
  Self OnStart(TweenCallback callback) const;
  /// After every update that wrote a value (each step).
  Self OnUpdate(TweenCallback callback) const;
  /// Each time a pass ends (the last one too, before the completion callback).
  Self OnLoopComplete(TweenCallback callback) const;
  /// Once, when it reaches its end (not when it is killed without completing).
  Self OnComplete(TweenCallback callback) const;

  /// Same tween (both inactive handles of the same slot compare by identity, not liveness).
  bool operator==(const TweenControls& other) const = default;

 protected:
  TweenControls() = default;
  TweenControls(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}

  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: none

 private:
  Self Me() const { return static_cast<const Self&>(*this); }
  /// The record while it is alive in the current system, else nullptr.
  TweenRecord* Record() const;
  Self SetCallback(uint8_t which, TweenCallback callback) const;
  /// Timing options cannot change once a sequence has placed the tween.
  bool TimingLocked(const TweenRecord& r, const char* option) const;
  Self SetStart(const TweenRecord* r, int kind, const float* values) const;
};

/// A handle to one tween or delayed call (see TweenControls). Default-made, it is inactive.
class TweenHandle : public TweenControls<TweenHandle> {
 public:
  /// An inactive handle (for fields that hold no tween yet).
  TweenHandle() = default;

 private:
  friend class Tween;
  friend class SequenceHandle;
  TweenHandle(uint32_t slot, uint32_t generation) : TweenControls(slot, generation) {}
};

}  // namespace rs
