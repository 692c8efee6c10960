#pragma once

namespace rs::detail {

/// A component's pointer to its record inside the physics world. Copying a component (as
/// instantiation does) must not copy its place in the world, so a copied link starts empty.
template <class State>
class WorldLink {
 public:
  WorldLink() = default;
  WorldLink(const WorldLink&) {}
  WorldLink& operator=(const WorldLink&) { return *this; }

  State* Get() const { return state_; }
  void Set(State* state) { state_ = state; }
  explicit operator bool() const { return state_ != nullptr; }
  State* operator->() const { return state_; }

 private:
  State* state_ = nullptr;
};

}  // namespace rs::detail
