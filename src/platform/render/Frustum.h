#pragma once
#include "platform/render/Bounds.h"

#include <array>

namespace rs {

/// The six planes of a view volume, pointing inwards, taken from a clip-space matrix
/// (GL convention, depth -w..w). Used to skip renderers whose bounds are out of view.
class Frustum {
 public:
  /// Planes of `viewProjection` (world to clip).
  static Frustum FromMatrix(const Mat4& viewProjection);

  /// False only when the box lies wholly outside one plane (boxes near corners may pass).
  bool Intersects(const Bounds& box) const;
  /// False only when the sphere lies wholly outside one plane.
  bool Intersects(const Vec3& center, float radius) const;

 private:
  std::array<Vec4, 6> planes_{};  // xyz normal (unit), w distance: dot(n, p) + w >= 0 inside
};

}  // namespace rs
