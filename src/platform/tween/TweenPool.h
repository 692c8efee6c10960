#pragma once
#include "platform/tween/TweenRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rs {

/// Fixed-address storage for tween records: blocks that never move, a free list, and a
/// process-wide generation counter so a handle never matches a later record in the same slot
/// (nor one of another TweenSystem). Main thread only.
class TweenPool {
 public:
  /// Makes room for at least `reserve` records up front.
  explicit TweenPool(size_t reserve);
  ~TweenPool();
  TweenPool(const TweenPool&) = delete;
  TweenPool& operator=(const TweenPool&) = delete;

  /// A fresh Alive record with a new generation; grows by a block only when every slot is taken.
  uint32_t Acquire();
  /// Clears the record (its callables too) and returns the slot to the free list.
  void Release(uint32_t slot);

  /// The record and the callbacks of a slot below Capacity(); their addresses never change.
  TweenRecord& Record(uint32_t slot) { return Find(slot).records[slot % kBlockSize]; }
  const TweenRecord& Record(uint32_t slot) const { return Find(slot).records[slot % kBlockSize]; }
  TweenCallbacks& Callbacks(uint32_t slot) { return Find(slot).callbacks[slot % kBlockSize]; }

  /// True while `slot` holds the living record of this generation.
  bool IsCurrent(uint32_t slot, uint32_t generation) const {
    if (generation == 0 || slot >= Capacity()) return false;
    const TweenRecord& r = Record(slot);
    return r.generation == generation && r.state == TweenState::Alive;
  }

  /// Kills the record: handles stop matching it now; its slot returns at the next compaction.
  void MarkDead(uint32_t slot);
  /// Notes that the list of top-level records needs compacting (a record died or was nested).
  void RequestCompaction() { ++retired_; }
  /// Records that died or were nested since the last compaction.
  size_t Retired() const { return retired_; }
  void ClearRetired() { retired_ = 0; }
  size_t FreeCount() const { return free_.size(); }

  /// Slots the pool holds, and slots not in the free list.
  size_t Capacity() const { return blocks_.size() * kBlockSize; }
  size_t InUse() const { return Capacity() - free_.size(); }

 private:
  static constexpr uint32_t kBlockSize = 256;
  struct Block {
    std::array<TweenRecord, kBlockSize> records;
    std::array<TweenCallbacks, kBlockSize> callbacks;
  };

  Block& Find(uint32_t slot) const { return *blocks_[slot / kBlockSize]; }
  void Grow();

  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<uint32_t> free_;
  size_t retired_ = 0;
};

}  // namespace rs
