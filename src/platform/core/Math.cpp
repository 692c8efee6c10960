/*
 * Builds, converts and compares rotations, vectors, angles and colours on top of glm, taking and
 * returning angles in degrees where glm wants radians. Directions mostly pass through Normalize,
 * which turns a too short vector into zero; callers test for that zero and answer identity or 0
 * instead of producing NaN. ToEuler undoes the turn order of Euler, and the Lerp functions clamp t
 * where LerpUnclamped does not.
 */
#include "platform/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace rs {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// Six digits leave alpha at 1: "#FF8000" gives 1, 128/255, 0, 1. `out` is written only after every
// digit has parsed.
bool ColorRGBA::FromHex(const char* text, ColorRGBA& out) {
  if (text == nullptr || text[0] != '#') return false;
  const size_t len = std::strlen(text + 1);
  if (len != 6 && len != 8) return false;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < len / 2; ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

namespace math {

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  if (len <= kEpsilon) return Quat{1, 0, 0, 0};
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

namespace {
// glm::angleAxis about a unit axis; an angle of exactly zero (the unturned axes of most calls)
// skips the sine and cosine, whose values there (the zero itself, and 1) are exact.
Quat TurnAbout(float radians, const Vec3& unitAxis) {
  if (radians == 0.0f) return Quat{1.0f, unitAxis * radians};
  return glm::angleAxis(radians, unitAxis);
}
}  // namespace

// The rightmost factor turns first: z, then x, then y. ToEuler relies on this order.
Quat Euler(const Vec3& d) {
  // The same turns as AngleAxis gives, without measuring and dividing axes that are unit already.
  return TurnAbout(d.y * kDegToRad, kUp) * TurnAbout(d.x * kDegToRad, kRight) * TurnAbout(d.z * kDegToRad, kForward);
}

Vec3 ToEuler(const Quat& qIn) {
  // Decomposes R = Ry * Rx * Rz. With that order the matrix's third column is
  // (sin y cos x, -sin x, cos y cos x) and its second row is (cos x sin z, cos x cos z, -sin x).
  const Mat4 m = glm::mat4_cast(glm::normalize(qIn));
  // Rounding can push the element slightly past 1, where asin gives NaN.
  const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y;
  float z;
  // Past this limit (x within about 0.8 degrees of 90 or -90) cos x nears zero, and with it both
  // arguments of each atan2 below.
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn into y.
    z = 0.0f;
    // With z at 0 the first column is (cos y, 0, -sin y). Turns of x 90, y 50, z 20 come back as
    // 90, 30, 0.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapAngle(x * kRadToDeg), WrapAngle(y * kRadToDeg), WrapAngle(z * kRadToDeg)};
}

Quat FromToRotation(const Vec3& fromIn, const Vec3& toIn) {
  const Vec3 from = Normalize(fromIn);
  const Vec3 to = Normalize(toIn);
  if (from == Vec3{0} || to == Vec3{0}) return Quat{1, 0, 0, 0};
  const float d = glm::dot(from, to);
  if (d >= 1.0f - 1e-6f) return Quat{1, 0, 0, 0};
  // Opposite directions have no cross product to turn about, so any perpendicular axis serves; kUp
  // steps in when `from` lies along kRight.
  if (d <= -1.0f + 1e-6f) {
    Vec3 axis = glm::cross(kRight, from);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(kUp, from);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  const Vec3 axis = glm::cross(from, to);
  // (1 + cos, sin * axis) points along the half-angle quaternion, so normalizing replaces any
  // trigonometry. At 90 degrees, w = 1 and an axis of length 1 become 0.707 each.
  return glm::normalize(Quat{1.0f + d, axis.x, axis.y, axis.z});
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upHint) {
  const Vec3 f = Normalize(forwardIn);
  if (f == Vec3{0}) return Quat{1, 0, 0, 0};
  Vec3 right = glm::cross(upHint, f);
  // A hint parallel to the view, or zero, fixes no roll; the shortest turn is used.
  if (glm::length(right) <= kEpsilon) return FromToRotation(kForward, f);
  right = glm::normalize(right);
  // Recomputed because the hint need not be perpendicular to `f`.
  const Vec3 up = glm::cross(f, right);
  glm::mat3 basis;
  basis[0] = right;
  basis[1] = up;
  basis[2] = f;
  return glm::normalize(glm::quat_cast(basis));
}

float AngleBetween(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence fabs. The dot is the cosine of half the angle, hence the
  // doubling below.
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(Clamp(d, 0.0f, 1.0f)) * kRadToDeg;
}

float Angle(const Vec3& a, const Vec3& b) {
  const Vec3 na = Normalize(a);
  const Vec3 nb = Normalize(b);
  if (na == Vec3{0} || nb == Vec3{0}) return 0.0f;
  return std::acos(Clamp(glm::dot(na, nb), -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float unsignedAngle = Angle(from, to);
  // A zero dot counts as positive, so opposite vectors give +180.
  const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
  return unsignedAngle * sign;
}

Vec3 Normalize(const Vec3& v) {
  const float len = glm::length(v);
  return len <= kEpsilon ? Vec3{0} : v / len;
}

Vec2 Normalize(const Vec2& v) {
  const float len = glm::length(v);
  return len <= kEpsilon ? Vec2{0} : v / len;
}

bool ApproximatelyEqual(const Vec3& a, const Vec3& b) { return glm::length(a - b) < kEpsilon; }
bool ApproximatelyEqual(float a, float b) { return std::fabs(a - b) < kEpsilon; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
ColorRGBA LerpUnclamped(const ColorRGBA& a, const ColorRGBA& b, float t) {
  return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
          LerpUnclamped(a.a, b.a, t)};
}
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
ColorRGBA Lerp(const ColorRGBA& a, const ColorRGBA& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}
// glm::slerp takes the shorter way round.
Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 delta = target - current;
  const float dist = glm::length(delta);
  // The zero test guards the division when maxDelta is negative, which the first test lets
  // through.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + delta / dist * maxDelta;
}

float WrapAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  // fmod keeps the sign: -10 becomes 350. A tiny negative plus 360 rounds to 360 itself, which the
  // next test brings back to 0.
  if (a < 0.0f) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

float DeltaAngle(float from, float to) {
  // Within a turn the remainder is the difference itself; tweens ask this for every angle of
  // every frame.
  const float diff = to - from;
  float d = diff > -360.0f && diff < 360.0f ? diff : std::fmod(diff, 360.0f);
  // Leaves the result in (-180, 180]: from 350 to 10 the difference -340 becomes 20, and -180
  // becomes 180.
  if (d <= -180.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// Follows the current rounding mode, by default half to even: 2.5 gives 2, 3.5 gives 4.
int RoundHalfToEven(float v) { return static_cast<int>(std::nearbyint(v)); }

float HorizontalDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2{a.x - b.x, a.z - b.z});
}

Mat4 Trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns equals rotation * scale, so points are scaled first, then
  // turned, then moved.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4{position, 1.0f};
  return m;
}

}  // namespace math
}  // namespace rs
