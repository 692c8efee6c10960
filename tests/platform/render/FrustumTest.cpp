/*
 * Checks the geometry that decides what gets drawn: frustum tests against boxes and spheres,
 * world-to-screen mapping, bounds under a transform, and the fit of a shadow projection. The
 * camera tests place the fixture's camera and then build a frustum from its matrices, so the pose
 * must be set before View is called. The last two tests need no scene and work on plain matrices.
 */
#include "platform/render/Frustum.h"

#include "platform/render/ShadowProjection.h"
#include "support/RenderFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rs {
namespace {

using test::RenderFixture;

class FrustumTest : public RenderFixture {
 protected:
  // Projection times view takes world points to clip space, so the planes taken from it are in
  // world space. The aspect is width over height, a portrait screen.
  Frustum View() const { return Frustum::FromMatrix(camera_->ProjectionMatrix(9.0f / 16.0f) * camera_->ViewMatrix()); }
};

TEST_F(FrustumTest, CameraSeesAlongItsForwardAxis) {
  camera_->Owner().SetPosition({0, 0, 0});
  camera_->Owner().SetRotation(Quat{1, 0, 0, 0});
  struct Case {
    Vec3 center;
    bool visible;
  };
  const Case cases[] = {{{0, 0, 10}, true},     {{0, 0, -10}, false},  {{0, 0, 600}, false} /* past far */,
                        {{0, 0, 0.1f}, false} /* before near */,     {{3, 0, 10}, true},
                        {{30, 0, 10}, false},   {{0, 30, 10}, false},  {{0, -30, 10}, false}};
  const Frustum f = View();
  for (const Case& c : cases) {
    // The box has the half-size that the sphere below has as its radius, so one expected answer
    // serves both overloads. At z = 0.1 it reaches only to 0.15, still before the near plane.
    Bounds box{c.center - Vec3{0.05f}, c.center + Vec3{0.05f}};
    EXPECT_EQ(f.Intersects(box), c.visible) << c.center.x << "," << c.center.y << "," << c.center.z;
    EXPECT_EQ(f.Intersects(c.center, 0.05f), c.visible);
  }
}

TEST_F(FrustumTest, BoxStraddlingAPlaneIsKept) {
  camera_->Owner().SetPosition({0, 0, 0});
  const Frustum f = View();
  // Reaches from behind the camera to in front of it, so no single plane has the whole box
  // outside.
  EXPECT_TRUE(f.Intersects(Bounds{{-1, -1, -5}, {1, 1, 5}}));
  // Default-made bounds are empty and must not count as visible.
  EXPECT_FALSE(f.Intersects(Bounds{}));
}

TEST_F(FrustumTest, ScreenPointsFollowTheWorldAxes) {
  camera_->Owner().SetPosition({0, 0, 0});
  camera_->Owner().SetRotation(math::Euler(0, 90, 0));  // now looking along +X
  // On a 100 by 200 screen a point straight ahead lands at the centre, (50, 100), and z is its
  // distance along the view axis.
  const Vec3 ahead = camera_->WorldToScreenPoint({10, 0, 0}, 100, 200);
  EXPECT_NEAR(ahead.x, 50.0f, 1e-3f);
  EXPECT_NEAR(ahead.y, 100.0f, 1e-3f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
  // Turned right from +Z, the camera's right is -Z: a point there is on the screen's right.
  EXPECT_GT(camera_->WorldToScreenPoint({10, 0, -2}, 100, 200).x, 50.0f);
  EXPECT_GT(camera_->WorldToScreenPoint({10, 2, 0}, 100, 200).y, 100.0f);
  EXPECT_LT(camera_->WorldToScreenPoint({-10, 0, 0}, 100, 200).z, 0.0f);
}

TEST(BoundsTest, TransformedBoxHoldsTheTransformedCorners) {
  const Bounds box{{-1, -2, -3}, {1, 2, 3}};
  const Mat4 m = math::Trs({5, 0, 0}, math::Euler(30, 45, 10), {2, 1, 0.5f});
  const Bounds out = box.Transformed(m);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives (1, -2, 3).
    const Vec3 corner{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.0f : -2.0f, (i & 4) ? 3.0f : -3.0f};
    const Vec3 p = Vec3(m * Vec4(corner, 1));
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, out.min - 1e-4f)));
    EXPECT_TRUE(glm::all(glm::lessThanEqual(p, out.max + 1e-4f)));
  }
}

TEST(ShadowProjectionTest, CoversTheNearPartOfTheView) {
  const Mat4 view = glm::lookAt(Vec3{0, 8, -10}, Vec3{0, 0, 10}, Vec3{0, 1, 0});
  const Vec3 sun = math::Normalize(Vec3{0.4f, -1.0f, 0.3f});
  const ShadowProjection fit = ShadowProjection::Fit(view, 60.0f, 0.5f, 0.3f, 40.0f, sun, 2048);
  // Uses the same field of view, aspect, near and far as the Fit call, so its inverse yields the
  // very view volume that was to be covered.
  const Mat4 toWorld = glm::inverse(glm::perspective(60.0f * math::kDegToRad, 0.5f, 0.3f, 40.0f) * view);
  for (int i = 0; i < 8; ++i) {
    const Vec4 ndc{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f};
    const Vec4 w = toWorld * ndc;
    // An unprojected point is homogeneous and must be divided by w before it is a world position.
    const Vec4 clip = fit.viewProjection * Vec4(Vec3(w) / w.w, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(clip[axis] / clip.w), 1.0f + 1e-3f) << "corner " << i << " axis " << axis;
    }
  }
  EXPECT_GT(fit.texelWorldSize, 0.0f);
  // An upper limit too, since a hugely oversized projection would also contain all eight corners.
  EXPECT_LT(fit.texelWorldSize, 0.1f);
}

}  // namespace
}  // namespace rs
