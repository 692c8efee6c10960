#include "level/TrackBounds.h"

#include "level/TrackPartController.h"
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

namespace {

/// The lowest top of the solid colliders of a piece that marks neither of its points.
bool LowestColliderTop(const SceneObject& piece, float& y) {
  std::vector<Collider*> colliders;
  piece.GetComponentsInChildren<Collider>(colliders, true);
  bool found = false;
  for (const Collider* collider : colliders) {
    if (collider->IsTrigger()) continue;
    Vec3 min;
    Vec3 max;
    collider->WorldBounds(min, max);
    if (!found || max.y < y) y = max.y;
    found = true;
  }
  return found;
}

}  // namespace

bool TrackBounds::LowestSurfaceY(const SceneObject& trackRoot, float& y) {
  std::vector<TrackPartController*> parts;
  trackRoot.GetComponentsInChildren<TrackPartController>(parts, true);
  bool found = false;
  const auto take = [&](float height) {
    if (!found || height < y) y = height;
    found = true;
  };
  for (const TrackPartController* part : parts) {
    if (!part->startingPoint && !part->endingpoint) {
      float top = 0.0f;
      if (LowestColliderTop(part->Owner(), top)) take(top);
      continue;
    }
    for (const Ref<SceneObject>& point : {part->startingPoint, part->endingpoint}) {
      if (point) take(point->Position().y);
    }
  }
  return found;
}

}  // namespace rs
