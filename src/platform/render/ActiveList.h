#pragma once
#include <cstddef>
#include <vector>

namespace rs {

/// A component's place in an ActiveList; a copied component starts outside any list.
struct ActiveSlot {
  int index = -1;
  ActiveSlot() = default;
  ActiveSlot(const ActiveSlot&) {}
  ActiveSlot& operator=(const ActiveSlot&) { return *this; }
};

/// The active components of one kind, for the renderer to walk without searching the scene.
/// Adding and removing are O(1) (removal swaps the last entry in); order is not kept.
template <class T>
class ActiveList {
 public:
  // Pools of effects are switched on for the first time during play: room for a few hundred up
  // front keeps those first activations from allocating.
  static constexpr size_t kInitialCapacity = 512;
  ActiveList() {
    items_.reserve(kInitialCapacity);
    slots_.reserve(kInitialCapacity);
  }
  void Add(T* item, ActiveSlot& slot) {
    if (slot.index >= 0) return;
    slot.index = static_cast<int>(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void Remove(ActiveSlot& slot) {
    if (slot.index < 0) return;
    const size_t i = static_cast<size_t>(slot.index);
    items_[i] = items_.back();
    slots_[i] = slots_.back();
    slots_[i]->index = static_cast<int>(i);
    items_.pop_back();
    slots_.pop_back();
    slot.index = -1;
  }
  const std::vector<T*>& Items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::vector<ActiveSlot*> slots_;
};

}  // namespace rs
