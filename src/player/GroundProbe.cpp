/*
 * Casts five downward rays in a cross around a point and reports either the closest hit or just
 * whether there is one. Both queries take their rays from Origins, so they look in the same
 * places.
 */
#include "player/GroundProbe.h"

#include "platform/physics/Physics.h"

#include <array>

namespace rs {

namespace {
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};

std::array<Vec3, 5> Origins(const Vec3& centre, float spread) {
  return {centre + Vec3{0.0f}, centre + Vec3{spread, 0.0f, 0.0f}, centre + Vec3{-spread, 0.0f, 0.0f},
          centre + Vec3{0.0f, 0.0f, spread}, centre + Vec3{0.0f, 0.0f, -spread}};
}
}  // namespace

bool GroundProbe::FindGround(const Vec3& centre, float spread, float maxDistance, RaycastHit& hit) {
  bool found = false;
  for (const Vec3& origin : Origins(centre, spread)) {
    // Each ray fills its own candidate, so a miss or a farther hit leaves the nearest one alone.
    RaycastHit candidate;
    if (!Physics::Raycast(origin, kDown, maxDistance, candidate)) continue;
    if (!found || candidate.distance < hit.distance) hit = candidate;
    found = true;
  }
  return found;
}

bool GroundProbe::HasGround(const Vec3& centre, float spread, float maxDistance) {
  for (const Vec3& origin : Origins(centre, spread)) {
    RaycastHit hit;
    if (Physics::Raycast(origin, kDown, maxDistance, hit)) return true;
  }
  return false;
}

}  // namespace rs
