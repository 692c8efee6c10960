/*
 * Builds sequences by placing entries on a timeline kept in the sequence's pooled record, where
 * duration is the place for the next append and lastAppendStart the place for a join. Append, Join
 * and Insert go through Add, which checks both handles first, while InsertCall creates its own
 * child record. Both end in Place, which fixes the start, links the child and stretches the
 * duration. When the sequence's own slot and generation no longer find a record, the builder
 * methods change nothing and still return the handle for chaining.
 */
#include "platform/tween/SequenceHandle.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace rs {

namespace {

// Follows the parent links upwards, starting with the sequence itself. With A nested in B, adding
// B to A meets B on the way up and is refused, so the links never form a loop.
bool IsSelfOrAncestor(TweenPool& pool, uint32_t candidate, uint32_t sequence) {
  for (uint32_t s = sequence; s != kNoTweenSlot; s = pool.Record(s).parent) {
    if (s == candidate) return true;
  }
  return false;
}

// Links `child` into the sequence's list after every entry that starts no later than it.
void Link(TweenPool& pool, uint32_t sequence, uint32_t child) {
  TweenRecord& s = pool.Record(sequence);
  TweenRecord& c = pool.Record(child);
  // The search runs from the back, so entries added in time order link at once. It stops at an
  // equal start, which keeps insertion order among ties: with starts 0, 1, 1, 3 a new 1 lands just
  // before the 3.
  uint32_t after = s.lastChild;
  while (after != kNoTweenSlot && pool.Record(after).startInParent > c.startInParent) {
    after = pool.Record(after).prev;
  }
  c.prev = after;
  c.next = after == kNoTweenSlot ? s.firstChild : pool.Record(after).next;
  if (after == kNoTweenSlot) {
    s.firstChild = child;
  } else {
    pool.Record(after).next = child;
  }
  if (c.next == kNoTweenSlot) {
    s.lastChild = child;
  } else {
    pool.Record(c.next).prev = child;
  }
}

}  // namespace

// Needs a current system and live slots, which Add and InsertCall check beforehand.
void SequenceHandle::Place(uint32_t child, float start, bool setsJoinPoint) const {
  TweenSystem* system = TweenSystem::Current();
  TweenPool& pool = system->pool_;
  TweenRecord& s = pool.Record(slot_);
  TweenRecord& c = pool.Record(child);
  // Done before Span measures the child, because an endless one has no finite length to stretch
  // the timeline by.
  if (c.loops < 0) {
    log::warn("tween: an endless tween added to a sequence plays once");
    c.loops = 1;
  }
  c.parent = slot_;
  pool.RequestCompaction();  // the top-level list drops it
  c.startInParent = std::max(start, 0.0f);
  Link(pool, slot_, child);
  // In a 2 s sequence, a child spanning 1 s leaves the duration at 2 when placed at 0.5 and raises
  // it to 2.5 when placed at 1.5.
  s.duration = std::max(s.duration, c.startInParent + TweenTimeline::Span(c));
  if (setsJoinPoint) s.lastAppendStart = c.startInParent;
}

SequenceHandle SequenceHandle::Add(const TweenHandle& tween, Where where, float seconds) const {
  TweenSystem* system = TweenSystem::Current();
  TweenRecord* s = system != nullptr ? system->Find(slot_, generation_) : nullptr;
  if (s == nullptr) return *this;
  const TweenRecord* t = system->Find(tween.slot_, tween.generation_);
  RS_CHECK(t != nullptr, return *this, "tween: a sequence was given a tween that is no longer alive");
  // A record has one parent and one pair of sibling links, so it can belong to one sequence at a
  // time.
  RS_CHECK(t->parent == kNoTweenSlot && !t->started, return *this,
           "tween: a sequence takes only new tweens (not started, not in another sequence)");
  RS_CHECK(!IsSelfOrAncestor(system->pool_, tween.slot_, slot_), return *this,
           "tween: a sequence cannot contain itself");
  // Joins and inserts leave the join point alone. After appends spanning 1 s and 2 s, each Join
  // starts at 1 s, however many follow.
  switch (where) {
    case Where::End: Place(tween.slot_, s->duration, true); break;
    case Where::WithLast: Place(tween.slot_, s->lastAppendStart, false); break;
    case Where::At: Place(tween.slot_, seconds, false); break;
  }
  return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const { return Add(tween, Where::End, 0.0f); }

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const { return Add(tween, Where::WithLast, 0.0f); }

SequenceHandle SequenceHandle::Insert(float seconds, const TweenHandle& tween) const {
  return Add(tween, Where::At, seconds);
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  TweenSystem* system = TweenSystem::Current();
  TweenRecord* s = system != nullptr ? system->Find(slot_, generation_) : nullptr;
  if (s != nullptr) {
    // The wait itself becomes the join point: with 2 s placed, AppendInterval(1) makes a Join
    // start at 2 and an Append at 3.
    s->lastAppendStart = s->duration;
    s->duration += std::max(seconds, 0.0f);
  }
  return *this;
}

SequenceHandle SequenceHandle::AppendCall(TweenCallback callback) const {
  TweenSystem* system = TweenSystem::Current();
  TweenRecord* s = system != nullptr ? system->Find(slot_, generation_) : nullptr;
  if (s != nullptr) InsertCall(s->duration, std::move(callback));
  return *this;
}

SequenceHandle SequenceHandle::InsertCall(float seconds, TweenCallback callback) const {
  TweenSystem* system = TweenSystem::Current();
  if (system == nullptr || system->Find(slot_, generation_) == nullptr) return *this;
  // A call is a zero-length child whose callback is its onComplete, flagged in the callbacks bits.
  // Unlike Insert, it moves the join point.
  const uint32_t call = system->Create(TweenKind::Call, 0.0f);
  system->pool_.Callbacks(call).onComplete = std::move(callback);
  system->pool_.Record(call).callbacks |= kOnComplete;
  Place(call, seconds, true);
  return *this;
}

float SequenceHandle::Duration() const {
  TweenSystem* system = TweenSystem::Current();
  const TweenRecord* s = system != nullptr ? system->Find(slot_, generation_) : nullptr;
  return s != nullptr ? s->duration : 0.0f;
}

SequenceHandle::operator TweenHandle() const { return TweenHandle(slot_, generation_); }

}  // namespace rs
