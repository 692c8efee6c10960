#include "platform/tween/TweenPool.h"

namespace rs {

namespace {
// Shared by every pool, so a handle kept across a restart of the tween system stays dead.
uint32_t gLastGeneration = 0;

uint32_t NextGeneration() {
  ++gLastGeneration;
  if (gLastGeneration == 0) ++gLastGeneration;  // 0 marks a killed record
  return gLastGeneration;
}
}  // namespace

TweenPool::TweenPool(size_t reserve) {
  do {
    Grow();
  } while (Capacity() < reserve);
}

TweenPool::~TweenPool() = default;

void TweenPool::Grow() {
  const uint32_t first = static_cast<uint32_t>(Capacity());
  blocks_.push_back(std::make_unique<Block>());
  free_.reserve(Capacity());
  // Hand out low slots first, so a small game keeps its tweens in the first block.
  for (uint32_t i = kBlockSize; i > 0; --i) free_.push_back(first + i - 1);
}

uint32_t TweenPool::Acquire() {
  if (free_.empty()) Grow();
  const uint32_t slot = free_.back();
  free_.pop_back();
  TweenRecord& r = Record(slot);
  r.generation = NextGeneration();
  r.state = TweenState::Alive;
  return slot;
}

void TweenPool::Release(uint32_t slot) {
  Record(slot) = TweenRecord{};
  TweenCallbacks& c = Callbacks(slot);
  c.onStart.Reset();
  c.onUpdate.Reset();
  c.onLoopComplete.Reset();
  c.onComplete.Reset();
  free_.push_back(slot);
}

void TweenPool::MarkDead(uint32_t slot) {
  TweenRecord& r = Record(slot);
  r.state = TweenState::Dead;
  r.generation = 0;
  ++retired_;
}

}  // namespace rs
