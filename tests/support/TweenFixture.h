#pragma once
// A headless engine with a tween system in its frame, and helpers for the tween tests.

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

namespace rs::test {

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.25;  // binary-exact frames keep the arithmetic exact

  TweenFixture() { engine_.AddSystem(&tweens_); }
  ~TweenFixture() override { engine_.RemoveSystem(&tweens_); }

  SceneObject& Make(const char* name = "thing") { return *engine_.GetScene().CreateObject(name); }
  void Frames(int count, double delta = kFrame) { engine_.RunFrames(count, delta); }
  void Frame(double delta = kFrame) { engine_.RunFrame(delta); }

  Engine engine_;
  TweenSystem tweens_;
};

inline void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Same rotation (q and -q are one rotation), within `degrees`.
inline void ExpectSameRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
  EXPECT_LE(math::AngleBetween(actual, expected), degrees);
}

}  // namespace rs::test
