#pragma once
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>

namespace rs {

/// Colliders on this layer are skipped by ray casts with the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Every layer but kIgnoreRaycastLayer.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
/// A ray-cast length without limit.
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

/// Static access to the current PhysicsWorld (see PhysicsWorld for the rules). With no world,
/// ray casts hit nothing and gravity reads as zero.
class Physics {
 public:
  /// See PhysicsWorld::Raycast.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask = kDefaultRaycastLayers);
  static Vec3 Gravity();
  static void SetGravity(const Vec3& gravity);
};

/// Makes the physics components loadable by name from scene data.
void RegisterPhysicsComponents();

}  // namespace rs
