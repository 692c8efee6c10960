#include "platform/tween/TweenSystem.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenDriver.h"

namespace rs {

namespace {
TweenSystem* gCurrentTweens = nullptr;
// Free slots kept at hand, so starting tweens never waits for a compaction to grow the pool.
constexpr size_t kFreeReserve = 64;
constexpr size_t kPrefetchStride = 4;
}  // namespace

TweenSystem::TweenSystem(const TweenSystemDef& def) : pool_(def.capacity), timeline_(pool_) {
  active_.reserve(pool_.Capacity());
  matches_.reserve(pool_.Capacity());
  gCurrentTweens = this;
}

TweenSystem::~TweenSystem() {
  if (gCurrentTweens == this) gCurrentTweens = nullptr;
}

TweenSystem* TweenSystem::Current() { return gCurrentTweens; }

void TweenSystem::AdvanceTweens(Engine&, float scaledDelta, float unscaledDelta) {
  Update(scaledDelta, unscaledDelta);
}

void TweenSystem::Update(float scaledDelta, float unscaledDelta) {
  RS_CHECK(!updating_, return, "tween update started again from inside a tween callback");
  updating_ = true;
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    // An update reads a few bytes of a record and of what it drives, far apart in memory: they are
    // asked for ahead, each once what leads to it is at hand (record, liveness, shown or not).
    if (i + 3 * kPrefetchStride < count) __builtin_prefetch(&pool_.Record(active_[i + 3 * kPrefetchStride]));
    if (i + 2 * kPrefetchStride < count) Object::PrefetchAlive(pool_.Record(active_[i + 2 * kPrefetchStride]).driven);
    if (i + kPrefetchStride < count) TweenDriver::PrefetchShown(pool_.Record(active_[i + kPrefetchStride]));
    const uint32_t slot = active_[i];
    TweenRecord& r = pool_.Record(slot);
    if (r.state != TweenState::Alive || r.parent != kNoTweenSlot || r.paused) continue;
    if (!TweenDriver::TargetsAlive(r)) {
      // Its object is gone: drop it without touching anything.
      timeline_.Kill(slot);
      continue;
    }
    timeline_.Advance(slot, r, r.unscaled ? unscaledDelta : scaledDelta);
  }
  updating_ = false;
  // Compacting walks every record, so it waits until enough died, or the free slots run low.
  const size_t retired = pool_.Retired();
  if (retired > 0 && (retired * 32 >= active_.size() || pool_.FreeCount() < kFreeReserve)) Compact();
}

size_t TweenSystem::ActiveCount() const {
  size_t n = 0;
  for (uint32_t slot : active_) {
    const TweenRecord& r = pool_.Record(slot);
    if (r.state == TweenState::Alive && r.parent == kNoTweenSlot) ++n;
  }
  return n;
}

uint32_t TweenSystem::Create(TweenKind kind, float duration) {
  const uint32_t slot = pool_.Acquire();
  if (active_.capacity() < pool_.Capacity()) {
    active_.reserve(pool_.Capacity());
    matches_.reserve(pool_.Capacity());
  }
  TweenRecord& r = pool_.Record(slot);
  r.kind = kind;
  r.duration = duration > 0.0f ? duration : 0.0f;
  active_.push_back(slot);
  return slot;
}

TweenRecord* TweenSystem::Find(uint32_t slot, uint32_t generation) {
  return pool_.IsCurrent(slot, generation) ? &pool_.Record(slot) : nullptr;
}

void TweenSystem::KillRecord(uint32_t slot, bool complete) {
  if (complete) {
    timeline_.Complete(slot);
  } else {
    timeline_.Kill(slot);
  }
}

bool TweenSystem::Filter::Matches(const TweenRecord& r) const {
  switch (by) {
    case By::All: return r.kind != TweenKind::Call;
    case By::Target: return r.target.slot != 0 && r.target == target;
    case By::Id: return r.hasId && r.id == id;
  }
  return false;
}

void TweenSystem::Collect(uint32_t slot, const Filter& filter) {
  const TweenRecord& r = pool_.Record(slot);
  if (r.state != TweenState::Alive) return;
  if (filter.Matches(r)) {
    matches_.emplace_back(slot, r.generation);
    return;  // what is nested in it goes with it
  }
  for (uint32_t c = r.firstChild; c != kNoTweenSlot; c = pool_.Record(c).next) Collect(c, filter);
}

int TweenSystem::KillMatching(const Filter& filter, bool complete) {
  // Gathered first: completing runs callbacks, which may start or kill tweens meanwhile, or kill
  // by another filter (which gathers past this call's range and gives it back).
  const size_t begin = matches_.size();
  for (uint32_t slot : active_) {
    if (pool_.Record(slot).parent == kNoTweenSlot) Collect(slot, filter);
  }
  const size_t end = matches_.size();
  int killed = 0;
  for (size_t i = begin; i < end; ++i) {
    const auto [slot, generation] = matches_[i];
    if (!pool_.IsCurrent(slot, generation)) continue;
    KillRecord(slot, complete);
    ++killed;
  }
  matches_.resize(begin);
  return killed;
}

bool TweenSystem::AnyMatching(const Filter& filter) {
  const size_t begin = matches_.size();
  for (uint32_t slot : active_) {
    if (pool_.Record(slot).parent == kNoTweenSlot) Collect(slot, filter);
    if (matches_.size() > begin) break;
  }
  const bool any = matches_.size() > begin;
  matches_.resize(begin);
  return any;
}

void TweenSystem::Compact() {
  size_t kept = 0;
  for (uint32_t slot : active_) {
    const TweenRecord& r = pool_.Record(slot);
    if (r.state == TweenState::Free || r.parent != kNoTweenSlot) continue;  // nested: its parent keeps it
    if (r.state == TweenState::Dead) {
      Reclaim(slot);
      continue;
    }
    active_[kept++] = slot;
  }
  active_.resize(kept);
  pool_.ClearRetired();
}

void TweenSystem::Reclaim(uint32_t slot) {
  uint32_t c = pool_.Record(slot).firstChild;
  while (c != kNoTweenSlot) {
    const uint32_t next = pool_.Record(c).next;
    Reclaim(c);
    c = next;
  }
  pool_.Release(slot);
}

}  // namespace rs
