#pragma once
// The getter or setter of a custom tween. Internal to the tweening library.

#include "platform/tween/TweenTypes.h"

#include <cstdint>
#include <new>
#include <utility>

namespace rs {

/// The natural type of the written value.
enum class TweenValueKind : uint8_t { None, Float, Vec2, Vec3, Color, Quat };

/// One of a custom tween's four kinds of getter (or setter), kept as the caller gave it, so that a
/// read or a write is one call. A record's value kind says which one it holds, so the write of a
/// float tween reads the function and nothing after it. Move-only, like the functions.
template <class ForFloat, class ForVec2, class ForVec3, class ForColor>
class TweenAccessor {
 public:
  TweenAccessor() {}  // NOLINT: the union holds nothing yet
  TweenAccessor(TweenAccessor&& other) noexcept { MoveFrom(other); }
  TweenAccessor& operator=(TweenAccessor&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  TweenAccessor(const TweenAccessor&) = delete;
  TweenAccessor& operator=(const TweenAccessor&) = delete;
  ~TweenAccessor() { Reset(); }

  void Hold(ForFloat f) { Emplace(float_, std::move(f), TweenValueKind::Float); }
  void Hold(ForVec2 f) { Emplace(vec2_, std::move(f), TweenValueKind::Vec2); }
  void Hold(ForVec3 f) { Emplace(vec3_, std::move(f), TweenValueKind::Vec3); }
  void Hold(ForColor f) { Emplace(color_, std::move(f), TweenValueKind::Color); }

  /// Which one it holds (None: nothing).
  TweenValueKind Kind() const { return kind_; }
  /// The function held; only for the kind it holds.
  ForFloat& AsFloat() { return float_; }
  ForVec2& AsVec2() { return vec2_; }
  ForVec3& AsVec3() { return vec3_; }
  ForColor& AsColor() { return color_; }

  void Reset() {
    switch (kind_) {
      case TweenValueKind::Float: float_.~ForFloat(); break;
      case TweenValueKind::Vec2: vec2_.~ForVec2(); break;
      case TweenValueKind::Vec3: vec3_.~ForVec3(); break;
      case TweenValueKind::Color: color_.~ForColor(); break;
      default: break;
    }
    kind_ = TweenValueKind::None;
  }

 private:
  template <class F>
  void Emplace(F& slot, F&& f, TweenValueKind kind) {
    Reset();
    ::new (static_cast<void*>(&slot)) F(std::move(f));
    kind_ = kind;
  }

  void MoveFrom(TweenAccessor& other) {
    switch (other.kind_) {
      case TweenValueKind::Float: Hold(std::move(other.float_)); break;
      case TweenValueKind::Vec2: Hold(std::move(other.vec2_)); break;
      case TweenValueKind::Vec3: Hold(std::move(other.vec3_)); break;
      case TweenValueKind::Color: Hold(std::move(other.color_)); break;
      default: break;
    }
    other.Reset();
  }

  union {
    ForFloat float_;
    ForVec2 vec2_;
    ForVec3 vec3_;
    ForColor color_;
  };
  TweenValueKind kind_ = TweenValueKind::None;
};

using TweenGetter = TweenAccessor<FloatGetter, Vec2Getter, Vec3Getter, ColorGetter>;
using TweenSetter = TweenAccessor<FloatSetter, Vec2Setter, Vec3Setter, ColorSetter>;

}  // namespace rs
