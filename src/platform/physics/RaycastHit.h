#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace rs {

class Collider;
class RigidBody;

/// The result of a ray cast, in world space. The collider handle reads as none once it is gone.
struct RaycastHit {
  /// Where the ray meets the surface.
  Vec3 point{0.0f};
  /// Unit surface normal at the hit, facing the ray's origin side of the surface.
  Vec3 normal{0.0f};
  /// From the ray's origin to `point`, world units.
  float distance = 0.0f;
  Ref<Collider> collider;

  /// The body the hit collider belongs to, or nullptr for a static collider (or none).
  RigidBody* Body() const;
};

}  // namespace rs
