#include "platform/tween/TweenTimeline.h"

#include "platform/tween/TweenDriver.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {
// Beyond this many passes in one move the count is pinned; only the parity and the end matter.
constexpr float kMaxPasses = 1.0e9f;
}  // namespace

float TweenTimeline::Span(const TweenRecord& r) {
  if (r.kind == TweenKind::Call) return 0.0f;
  const int loops = r.loops < 0 ? 1 : r.loops;
  return r.delay + r.duration * static_cast<float>(loops);
}

void TweenTimeline::Complete(uint32_t slot) {
  TweenRecord& r = pool_.Record(slot);
  if (r.state != TweenState::Alive) return;
  const uint32_t generation = r.generation;
  if (MoveTo(slot, r.position, true, true) && pool_.IsCurrent(slot, generation)) Kill(slot);
}

void TweenTimeline::Kill(uint32_t slot) {
  TweenRecord& r = pool_.Record(slot);
  if (r.state != TweenState::Alive) return;
  // It stops where its last update put it, seen or not.
  TweenDriver::CatchUp(r);
  pool_.MarkDead(slot);
  for (uint32_t c = r.firstChild; c != kNoTweenSlot; c = pool_.Record(c).next) Kill(c);
}

TweenTimeline::Place TweenTimeline::Locate(TweenRecord& r, float position, bool forward,
                                           bool finishNow) const {
  Place p;
  if (!forward && !finishNow && position <= r.delay) return p;  // rewound to the start
  const bool endless = r.loops < 0;
  float t = 1.0f;
  if (r.duration <= 0.0f) {
    // A zero-length pass ends the moment it starts; endless ones end one pass per move.
    p.pass = endless ? r.loopsDone : r.loops - 1;
    p.passesDone = p.pass + 1;
    p.finished = !endless || finishNow;
  } else {
    // q is never negative, so truncating is flooring; one division gives the pass and the rest.
    const float passes = std::max(0.0f, position - r.delay) / r.duration;
    p.pass = passes < kMaxPasses ? static_cast<int>(passes) : static_cast<int>(kMaxPasses);
    if (!endless && (finishNow || p.pass >= r.loops)) {
      p.pass = r.loops - 1;
      p.finished = true;
    } else if (finishNow) {
      p.finished = true;
    } else {
      t = std::min(passes - static_cast<float>(p.pass), 1.0f);
    }
    p.passesDone = p.finished ? p.pass + 1 : p.pass;
  }
  const bool reversed = r.loopMode == LoopMode::Yoyo && p.pass % 2 == 1;
  p.progress = reversed ? 1.0f - t : t;
  return p;
}

void TweenTimeline::KeepEndlessBounded(TweenRecord& r, Place& place) const {
  // An endless top-level tween would lose float precision as its clock grows: drop whole pairs
  // of passes (pairs keep the yoyo direction).
  if (r.parent != kNoTweenSlot || r.loops >= 0 || r.duration <= 0.0f || place.pass < 2) return;
  const int shift = place.pass - place.pass % 2;
  r.position -= static_cast<float>(shift) * r.duration;
  place.pass -= shift;
  place.passesDone -= shift;
  r.loopsDone -= shift;
  r.pass -= shift;
}

bool TweenTimeline::MoveTo(uint32_t slot, float position, bool forward, bool finishNow) {
  TweenRecord& r = pool_.Record(slot);
  const uint32_t generation = r.generation;
  r.position = position;
  if (forward && !finishNow && position < r.delay) return true;
  if (!forward && !r.started) return true;
  if (!r.started) {
    r.started = true;
    TweenDriver::CaptureStart(r);
    if (!Fire(slot, generation, kOnStart)) return false;
  }
  Place place = Locate(r, position, forward, finishNow);
  KeepEndlessBounded(r, place);
  if (r.kind == TweenKind::Sequence) {
    if (!PlaySequence(slot, place)) return false;
  } else {
    TweenDriver::Apply(r, place.progress);
  }
  if (!Fire(slot, generation, kOnUpdate)) return false;
  const bool passEnded = place.passesDone > r.loopsDone;
  r.loopsDone = place.passesDone;
  if (forward && passEnded && !Fire(slot, generation, kOnLoopComplete)) return false;
  if (!place.finished) {
    r.completed = false;
    return true;
  }
  if (!forward || r.completed) return true;
  r.completed = true;
  if (!Fire(slot, generation, kOnComplete)) return false;
  if (r.parent == kNoTweenSlot) {
    Kill(slot);
    return false;
  }
  return true;
}

bool TweenTimeline::PlaySequence(uint32_t slot, const Place& place) {
  TweenRecord& s = pool_.Record(slot);
  const float target = EvaluateEase(s.ease, place.progress) * s.duration;
  // Whole passes skipped in one move are dropped two at a time, which keeps the playhead's side.
  if (place.pass > s.pass + 2) s.pass += ((place.pass - s.pass - 1) / 2) * 2;
  while (s.pass < place.pass) {
    const bool backPass = s.loopMode == LoopMode::Yoyo && s.pass % 2 == 1;
    if (!Sweep(slot, backPass ? 0.0f : s.duration, !backPass)) return false;
    ++s.pass;
    if (s.loopMode == LoopMode::Restart && !Sweep(slot, 0.0f, false)) return false;
  }
  if (s.pass > place.pass) s.pass = place.pass;
  return Sweep(slot, target, target >= s.playhead);
}

bool TweenTimeline::Sweep(uint32_t slot, float time, bool forward) {
  TweenRecord& s = pool_.Record(slot);
  s.playhead = time;
  return forward ? SweepForward(slot, s.generation, time) : SweepBackward(slot, s.generation, time);
}

bool TweenTimeline::SweepForward(uint32_t slot, uint32_t generation, float time) {
  for (uint32_t c = pool_.Record(slot).firstChild; c != kNoTweenSlot; c = pool_.Record(c).next) {
    TweenRecord& child = pool_.Record(c);
    if (child.startInParent > time) break;  // children are kept in start order
    if (child.state != TweenState::Alive) continue;
    if (child.kind == TweenKind::Call) {
      if (!child.completed) {
        child.completed = true;
        Fire(c, child.generation, kOnComplete);
      }
    } else if (!TweenDriver::TargetsAlive(child)) {
      Kill(c);
    } else {
      const float local = std::min(time - child.startInParent, Span(child));
      if (!(child.touched && child.completed && local >= child.position)) {
        child.touched = true;
        MoveTo(c, local, true, false);
      }
    }
    if (!pool_.IsCurrent(slot, generation)) return false;
  }
  return true;
}

bool TweenTimeline::SweepBackward(uint32_t slot, uint32_t generation, float time) {
  // Backwards in reverse order, so the earliest child that drives a value has the last word.
  for (uint32_t c = pool_.Record(slot).lastChild; c != kNoTweenSlot; c = pool_.Record(c).prev) {
    TweenRecord& child = pool_.Record(c);
    if (child.state != TweenState::Alive) continue;
    const bool before = time < child.startInParent;
    if (child.kind == TweenKind::Call) {
      // Passing a call backwards arms it again for the next forward pass; it does not fire.
      if (time <= child.startInParent) child.completed = false;
      continue;
    }
    if (!child.touched) continue;
    const float span = Span(child);
    const float local = std::clamp(time - child.startInParent, 0.0f, span);
    const bool rewindInstant = span <= 0.0f && child.completed && before;
    if (!rewindInstant && local >= child.position) continue;
    MoveTo(c, local, false, false);
    if (!pool_.IsCurrent(slot, generation)) return false;
    if (before) child.touched = false;
  }
  return true;
}

bool TweenTimeline::Fire(uint32_t slot, uint32_t generation, uint8_t which) {
  // A record keeps generation 0 once dead, so matching the running generation means alive.
  if ((pool_.Record(slot).callbacks & which) == 0) return pool_.Record(slot).generation == generation;
  TweenCallback& stored = CallbackOf(pool_.Callbacks(slot), which);
  // It runs from a local: the callback may set a new callback here or kill its own tween.
  TweenCallback running = std::move(stored);
  running();
  TweenCallback& again = CallbackOf(pool_.Callbacks(slot), which);
  const bool alive = pool_.Record(slot).generation == generation;
  if (alive && !again) again = std::move(running);
  return alive;
}

}  // namespace rs
