/*
 * Buffers collider entries in one array and hands them out from a second, sorted one. The count is
 * zeroed before the handlers run, so an entry added by a handler waits for the next drain.
 */
#include "player/TriggerEntryQueue.h"

#include "platform/physics/Collider.h"

#include <algorithm>

namespace rs {

bool TriggerEntryQueue::Add(Collider& other, int row) {
  if (count_ == kCapacity) return false;
  held_[count_] = Entry{row, static_cast<uint32_t>(count_), Ref<Collider>(&other)};
  ++count_;
  return true;
}

int TriggerEntryQueue::TakeSorted() {
  const int count = count_;
  std::copy(held_.begin(), held_.begin() + count, draining_.begin());
  count_ = 0;
  std::sort(draining_.begin(), draining_.begin() + count, [](const Entry& a, const Entry& b) {
    // std::sort is not stable, so arrival settles equal rows: rows 2, 0, 2 come out as arrivals 1,
    // 0, 2.
    return a.row != b.row ? a.row < b.row : a.arrival < b.arrival;
  });
  return count;
}

Collider* TriggerEntryQueue::Live(const Entry& entry) {
  Collider* other = entry.other.Get();
  return other != nullptr && other->IsActiveAndEnabled() && other->InWorld() ? other : nullptr;
}

}  // namespace rs
