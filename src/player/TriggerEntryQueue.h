#pragma once
#include "platform/scene/Object.h"

#include <array>
#include <cstdint>

namespace rs {

class Collider;

/// The trigger entries one physics step brings to one of the player's dispatches, held until the
/// step's entries are all in and then handed out by the dispatch's row: two features touched in
/// the same step act in the order of the dispatch table, not in the order the physics system
/// happened to report them. Fixed room, so play allocates nothing.
class TriggerEntryQueue {
 public:
  static constexpr int kCapacity = 32;

  /// Holds `other` under `row`; false when the queue is full (the caller then acts at once).
  bool Add(Collider& other, int row);
  void Clear() { count_ = 0; }
  bool Empty() const { return count_ == 0; }

  /// Calls `handle(collider)` for each held entry, lowest row first and, within a row, in the
  /// order of arrival, then empties the queue. An entry whose collider has since left the world
  /// (disabled, deactivated or destroyed by an earlier entry's effect) is skipped, as the physics
  /// system would have skipped it.
  template <class Handle>
  void Drain(Handle&& handle) {
    const int count = TakeSorted();
    for (int i = 0; i < count; ++i) {
      if (Collider* other = Live(draining_[i])) handle(*other);
    }
  }

 private:
  struct Entry {
    int row = 0;
    uint32_t arrival = 0;
    Ref<Collider> other;
  };

  /// Moves the held entries, sorted, to `draining_` (so a handler may add new ones) and returns
  /// how many there are.
  int TakeSorted();
  static Collider* Live(const Entry& entry);

  std::array<Entry, kCapacity> held_{};
  std::array<Entry, kCapacity> draining_{};
  int count_ = 0;
};

}  // namespace rs
