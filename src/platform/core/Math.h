#pragma once
// Vector maths under the game's own names, on GLM. World space is Y-up and left-handed: forward is
// +Z, right is +X. Every angle in these interfaces is in degrees.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>

namespace rs {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A colour of four floats from 0 to 1 (straight, not premultiplied alpha).
struct ColorRGBA {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr ColorRGBA() = default;
  constexpr ColorRGBA(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr ColorRGBA White() { return {1, 1, 1, 1}; }
  static constexpr ColorRGBA Black() { return {0, 0, 0, 1}; }
  static constexpr ColorRGBA Clear() { return {0, 0, 0, 0}; }

  /// Parses "#rrggbb" or "#rrggbbaa"; returns false and leaves `out` alone on anything else.
  static bool FromHex(const char* text, ColorRGBA& out);

  constexpr bool operator==(const ColorRGBA&) const = default;
  ColorRGBA operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  ColorRGBA operator+(const ColorRGBA& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  ColorRGBA operator-(const ColorRGBA& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Vec4 ToVec4() const { return {r, g, b, a}; }
};

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};

/// The rotation by `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat AngleAxis(float degrees, const Vec3& axis);

/// Euler angles in degrees: turn z about Z, then x about X, then y about Y, all about fixed axes.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

/// Reads a rotation back as Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);

/// Forward along `forward`, up the hint made orthogonal to it. A zero forward gives identity; a
/// forward parallel to the hint gives the shortest arc from +Z.
Quat LookRotation(const Vec3& forward, const Vec3& upHint = Vec3{0, 1, 0});

/// Shortest-arc rotation taking direction `from` onto direction `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);

/// Angle between two rotations, in degrees, in [0, 180].
float AngleBetween(const Quat& a, const Quat& b);

/// Angle between two vectors, in degrees, in [0, 180]; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);

/// Signed angle from `from` to `to` about `axis`, in degrees, in (-180, 180].
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

/// Unit vector, or the zero vector when the length is at most 1e-5.
Vec3 Normalize(const Vec3& v);
Vec2 Normalize(const Vec2& v);

/// Distance below 1e-5.
bool ApproximatelyEqual(const Vec3& a, const Vec3& b);
bool ApproximatelyEqual(float a, float b);

/// Interpolation whose factor is clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec2 Lerp(const Vec2& a, const Vec2& b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
ColorRGBA Lerp(const ColorRGBA& a, const ColorRGBA& b, float t);
float LerpUnclamped(float a, float b, float t);
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t);
ColorRGBA LerpUnclamped(const ColorRGBA& a, const ColorRGBA& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);

/// Moves `current` towards `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// Angle difference normalised to (-180, 180] (the shortest way from `from` to `to`).
float DeltaAngle(float from, float to);

/// An angle wrapped into [0, 360).
float WrapAngle(float degrees);

/// Round half to even, to the nearest integer.
int RoundHalfToEven(float v);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);

/// Distance with both heights set to 0.
float HorizontalDistance(const Vec3& a, const Vec3& b);

/// Component-wise: r = a * b.
inline Vec3 Scale(const Vec3& a, const Vec3& b) { return a * b; }

/// a + b and a * b held at the int limits instead of wrapping: counters read from the store or
/// a file may be anything, and a wallet at its top stays there.
inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
inline int SaturatingMul(int a, int b) {
  int product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a > 0) == (b > 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

/// Translation * rotation * scale.
Mat4 Trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace rs
