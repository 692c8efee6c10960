#include "level/TrackBounds.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

bool TrackBounds::LowestSolidY(const SceneObject& trackRoot, float& y, bool includeInactive) {
  std::vector<Collider*> colliders;
  trackRoot.GetComponentsInChildren<Collider>(colliders, includeInactive);
  bool found = false;
  for (const Collider* collider : colliders) {
    if (collider->IsTrigger() || (!includeInactive && !collider->Enabled())) continue;
    Vec3 min;
    Vec3 max;
    collider->WorldBounds(min, max);
    if (!found || min.y < y) y = min.y;
    found = true;
  }
  return found;
}

}  // namespace rs
