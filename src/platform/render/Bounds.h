#pragma once
#include "platform/core/Math.h"

#include <limits>

namespace rs {

/// An axis-aligned box in world (or mesh) units. An empty box has min above max.
struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max()};

  bool Empty() const { return min.x > max.x; }
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  /// The box around this one after `m` (an affine transform), by the absolute-matrix method.
  Bounds Transformed(const Mat4& m) const;
};

}  // namespace rs
