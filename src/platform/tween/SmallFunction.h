#pragma once
// A callable kept inside a fixed buffer, so storing a callback in a pooled tween never allocates.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace rs {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

/// A move-only callable of signature R(Args...) stored in place, in `Capacity` bytes. A callable
/// that does not fit is a compile error (capture a pointer or an index instead of a container).
/// Calling an empty SmallFunction does nothing and returns a value-initialised R.
template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
 public:
  /// An empty function.
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}  // NOLINT: reads as "no callback" at call sites

  /// Stores a copy of (or moves in) the callable `f`.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, SmallFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
  SmallFunction(F&& f) {  // NOLINT: implicit from lambdas reads well at call sites
    using Stored = std::remove_cvref_t<F>;
    static_assert(sizeof(Stored) <= Capacity,
                  "callback captures too much to store without allocating: capture pointers or ids");
    static_assert(alignof(Stored) <= alignof(std::max_align_t), "callback is over-aligned");
    ::new (static_cast<void*>(buffer_)) Stored(std::forward<F>(f));
    ops_ = &kOps<Stored>;
  }

  SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  /// True when a callable is stored.
  explicit operator bool() const { return ops_ != nullptr; }

  /// Calls the stored callable (nothing, and R{}, when empty).
  R operator()(Args... args) {
    if (ops_ == nullptr) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return ops_->invoke(buffer_, std::forward<Args>(args)...);
  }

  /// Destroys the stored callable, leaving the function empty.
  void Reset() {
    if (ops_ != nullptr) {
      ops_->destroy(buffer_);
      ops_ = nullptr;
    }
  }

 private:
  struct Ops {
    R (*invoke)(void*, Args&&...);
    void (*move)(void* to, void* from);
    void (*destroy)(void*);
  };

  template <class F>
  static constexpr Ops kOps{
      [](void* self, Args&&... args) -> R { return (*static_cast<F*>(self))(std::forward<Args>(args)...); },
      [](void* to, void* from) { ::new (to) F(std::move(*static_cast<F*>(from))); },
      [](void* self) { static_cast<F*>(self)->~F(); },
  };

  void MoveFrom(SmallFunction& other) {
    if (other.ops_ != nullptr) {
      other.ops_->move(buffer_, other.buffer_);
      ops_ = other.ops_;
      other.Reset();
    }
  }

  // The table first: a call reads it and the start of the captures, which then share a cache line
  // with whatever precedes the function in a record.
  const Ops* ops_ = nullptr;
  alignas(std::max_align_t) unsigned char buffer_[Capacity];
};

}  // namespace rs
