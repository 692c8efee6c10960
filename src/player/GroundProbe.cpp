#include "player/GroundProbe.h"

#include "platform/physics/Physics.h"

namespace rs {

bool GroundProbe::FindGround(const Vec3& centre, float spread, float maxDistance, RaycastHit& hit) {
  const Vec3 offsets[] = {Vec3{0.0f}, Vec3{spread, 0.0f, 0.0f}, Vec3{-spread, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, spread},
                          Vec3{0.0f, 0.0f, -spread}};
  const Vec3 down{0.0f, -1.0f, 0.0f};
  bool found = false;
  for (const Vec3& offset : offsets) {
    RaycastHit candidate;
    if (!Physics::Raycast(centre + offset, down, maxDistance, candidate)) continue;
    if (!found || candidate.distance < hit.distance) hit = candidate;
    found = true;
  }
  return found;
}

}  // namespace rs
