/*
 * Tests boxes and spheres against six inward planes taken from a clip matrix, and refits an
 * axis-aligned box after a transform.
 */
#include "platform/render/Frustum.h"

namespace rs {

Bounds Bounds::Transformed(const Mat4& m) const {
  if (Empty()) return *this;
  const Vec3 center = Vec3(m * Vec4(Center(), 1.0f));
  const Vec3 e = Extents();
  Vec3 extents{0.0f};
  for (int axis = 0; axis < 3; ++axis) {
    // glm indexes as m[column][row]. Absolute values add up the furthest reach: unit extents
    // turned 45 degrees about Z give 0.707 + 0.707 = 1.414 in x.
    extents[axis] = std::abs(m[0][axis]) * e.x + std::abs(m[1][axis]) * e.y + std::abs(m[2][axis]) * e.z;
  }
  return {center - extents, center + extents};
}

Frustum Frustum::FromMatrix(const Mat4& vp) {
  Frustum f;
  // Gribb and Hartmann: each plane is the fourth row plus or minus one of the others.
  const Vec4 row0{vp[0][0], vp[1][0], vp[2][0], vp[3][0]};
  const Vec4 row1{vp[0][1], vp[1][1], vp[2][1], vp[3][1]};
  const Vec4 row2{vp[0][2], vp[1][2], vp[2][2], vp[3][2]};
  const Vec4 row3{vp[0][3], vp[1][3], vp[2][3], vp[3][3]};
  f.planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : f.planes_) {
    const float len = glm::length(Vec3(p));
    // With unit normals dot + w is a world distance, which the sphere test compares with its
    // radius.
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& box) const {
  if (box.Empty()) return false;
  const Vec3 c = box.Center();
  const Vec3 e = box.Extents();
  for (const Vec4& p : planes_) {
    const float reach = std::abs(p.x) * e.x + std::abs(p.y) * e.y + std::abs(p.z) * e.z;
    // With the centre 2 units outside, a reach of 3 still crosses the plane, while a reach of 1 is
    // wholly out.
    if (glm::dot(Vec3(p), c) + p.w < -reach) return false;
  }
  return true;
}

bool Frustum::Intersects(const Vec3& center, float radius) const {
  for (const Vec4& p : planes_) {
    if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace rs
