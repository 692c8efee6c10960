#pragma once
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

namespace rs {

/// Looks for solid ground below a ball. One ray straight down from the centre can slip through
/// the seam where two track pieces meet and find nothing, so the probe casts five: from the
/// centre and from four points `spread` world units around it (ahead, behind and to both sides),
/// and takes the nearest hit.
class GroundProbe {
 public:
  /// Rays this far apart still start inside a ball of this radius: `spread` = radius x this.
  static constexpr float kSpreadOfRadius = 0.7f;

  /// The nearest ground within `maxDistance` (infinity for no limit) below `centre`; false, with
  /// `hit` untouched, when no ray meets a solid collider.
  static bool FindGround(const Vec3& centre, float spread, float maxDistance, RaycastHit& hit);
  /// Whether any of the same rays meets ground; stops at the first that does, so a ball on the
  /// track, asked every physics step, costs one ray instead of five.
  static bool HasGround(const Vec3& centre, float spread, float maxDistance);
};

}  // namespace rs
