/*
 * Pins down the signs, orders and edge cases of the math helpers, and the range and replay of
 * Random. Rotations are mostly judged by where they send an axis, since that shows a wrong sign or
 * order directly; the small helpers are compared with fixed values.
 */
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rs {
namespace {

// Compares by component with a small tolerance, as the sines and cosines behind a rotation leave
// rounding errors.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, RotationConventions) {
  // At 30 degrees the sine (0.5) and cosine (about 0.866) differ, so swapped components cannot
  // pass unnoticed.
  const float s = std::sin(30.0f * math::kDegToRad);
  const float c = std::cos(30.0f * math::kDegToRad);
  struct Case {
    Quat rotation;
    Vec3 input;
    Vec3 expected;
  };
  // Euler(90, 90, 0) on forward shows the order: the x turn tips +Z to (0, -1, 0), and the y turn
  // leaves that alone as it lies on its axis. With y first the result would be (1, 0, 0).
  const Case cases[] = {
      // A positive turn about up turns forward towards right.
      {math::AngleAxis(30, math::kUp), math::kForward, {s, 0, c}},
      // About +X forward tips down.
      {math::AngleAxis(30, math::kRight), math::kForward, {0, -s, c}},
      // About +Z right turns towards up.
      {math::AngleAxis(30, math::kForward), math::kRight, {c, s, 0}},
      // Euler applies z, then x, then y about fixed axes.
      {math::Euler(90, 90, 0), math::kForward, {0, -1, 0}},
      {math::Euler(0, 90, 90), math::kRight, {0, 1, 0}},
      {math::Euler(90, 0, 90), math::kRight, {0, 0, 1}},
  };
  for (const Case& k : cases) ExpectNear(k.rotation * k.input, k.expected);
}

TEST(MathTest, EulerReadBackIsInRangeAndRoundTrips) {
  // Negative inputs must also read back within 0 to 360: -10 cannot return as it is, but 350 names
  // the same turn.
  const Vec3 samples[] = {{10, 20, 30}, {-10, -20, -30}, {350, 10, 200}, {45, 270, 0}, {0, 0, 0}, {80, 359, 1}};
  for (const Vec3& e : samples) {
    const Quat q = math::Euler(e);
    const Vec3 back = math::ToEuler(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // The rotations are compared and not the angles, because different triples can describe the
    // same turn.
    EXPECT_LT(math::AngleBetween(q, math::Euler(back)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(MathTest, LookRotation) {
  ExpectNear(math::LookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
  ExpectNear(math::LookRotation({1, 0, 0}) * math::kUp, {0, 1, 0});
  // Zero forward is identity; forward along the hint is the shortest arc from +Z.
  EXPECT_EQ(math::LookRotation({0, 0, 0}), Quat(1, 0, 0, 0));
  ExpectNear(math::LookRotation({0, 1, 0}) * math::kForward, {0, 1, 0});
  // Taking +Z to +Y by the shortest arc is a turn of -90 degrees about X, and that carries up to
  // -Z.
  ExpectNear(math::LookRotation({0, 1, 0}) * math::kUp, {0, 0, -1});
}

TEST(MathTest, SmallHelpers) {
  // A vector this short gives zero, not a unit vector along x.
  EXPECT_EQ(math::Normalize(Vec3{1e-6f, 0, 0}), Vec3(0));
  EXPECT_TRUE(math::ApproximatelyEqual(Vec3{1, 2, 3}, Vec3{1, 2, 3.000001f}));
  EXPECT_FALSE(math::ApproximatelyEqual(Vec3{1, 2, 3}, Vec3{1, 2, 3.001f}));
  // The factor is clamped to 0..1, so 2 gives the end value and -1 the start value.
  EXPECT_EQ(math::Lerp(Vec3{0}, Vec3{10}, 2.0f), Vec3(10));
  EXPECT_EQ(math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(math::Lerp(ColorRGBA::Black(), ColorRGBA::White(), 0.5f), ColorRGBA(0.5f, 0.5f, 0.5f, 1));
  // Halves go to the even neighbour, so 1.5 and 2.5 both give 2, while 2.6 rounds to 3 as usual.
  const std::pair<float, int> rounding[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}};
  for (auto [v, expected] : rounding) EXPECT_EQ(math::RoundHalfToEven(v), expected) << v;
  // The result is the shortest signed turn from the first angle to the second: 350 to 10 crosses
  // zero for +20. A half turn is +180 from either side, never -180.
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(0, 180), 180);
  EXPECT_FLOAT_EQ(math::DeltaAngle(0, -180), 180);
  // Height is left out: 3 along x and 4 along z give 5, though y differs by 7.
  EXPECT_FLOAT_EQ(math::HorizontalDistance({0, 5, 0}, {3, -2, 4}), 5);
  ColorRGBA c;
  EXPECT_TRUE(ColorRGBA::FromHex("#ff000080", c));
  EXPECT_FLOAT_EQ(c.r, 1);
  // Hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(c.a, 0.502f, 1e-3f);
  // The leading # is required, and a digit that is not hex makes the whole string fail.
  EXPECT_FALSE(ColorRGBA::FromHex("ff0000", c));
  EXPECT_FALSE(ColorRGBA::FromHex("#ff00zz", c));
}

TEST(RandomTest, RangesAndReplay) {
  Random::Seed(42);
  std::vector<int> first;
  bool sawMin = false;
  bool sawMaxMinusOne = false;
  // Integers leave the upper bound out, so 3 to 7 yields 3, 4, 5 or 6, and both ends must turn up
  // in 2000 draws. The float range may reach its upper bound.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawMin |= v == 3;
    sawMaxMinusOne |= v == 6;
    first.push_back(v);
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(42);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(Random::Range(3, 7), first[i]);
    // A replay has to make the same calls in the same order as the first pass, so the float is
    // drawn again even though its value is dropped.
    Random::Range(-1.0f, 1.0f);
  }
}

}  // namespace
}  // namespace rs
