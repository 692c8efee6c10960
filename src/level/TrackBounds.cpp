/*
 * Finds how low a track reaches, either by the undersides of its solid colliders or by the heights
 * of its pieces' surfaces. Both searches keep a running minimum in `y` and return false, with `y`
 * untouched, when nothing qualifies.
 */
#include "level/TrackBounds.h"

#include "level/TrackPartController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

namespace {

/// The lowest `edge` (the bottom or the top of a world box) over the solid colliders under `root`.
template <typename Edge>
bool LowestOfSolidBounds(const SceneObject& root, bool includeInactive, float& y, Edge edge) {
  std::vector<Collider*> colliders;
  root.GetComponentsInChildren<Collider>(colliders, includeInactive);
  bool found = false;
  for (const Collider* collider : colliders) {
    // Triggers never count. Disabled colliders count only when inactive objects are included.
    if (collider->IsTrigger() || (!includeInactive && !collider->Enabled())) continue;
    Vec3 min;
    Vec3 max;
    collider->WorldBounds(min, max);
    const float height = edge(min, max);
    // The first height replaces whatever the caller had in `y`: starting from 0, bottoms at 5 and
    // 3 give 3.
    if (!found || height < y) y = height;
    found = true;
  }
  return found;
}

}  // namespace

bool TrackBounds::LowestSolidY(const SceneObject& trackRoot, float& y, bool includeInactive) {
  return LowestOfSolidBounds(trackRoot, includeInactive, y, [](const Vec3& min, const Vec3&) { return min.y; });
}

// Inactive pieces count too.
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
      // A piece that marks neither point: the lowest top of its colliders.
      float top = 0.0f;
      if (LowestOfSolidBounds(part->Owner(), true, top, [](const Vec3&, const Vec3& max) { return max.y; })) take(top);
      continue;
    }
    // A piece with only one point set is measured by that point alone; its colliders are not
    // consulted.
    for (const Ref<SceneObject>& point : {part->startingPoint, part->endingpoint}) {
      if (point) take(point->Position().y);
    }
  }
  return found;
}

}  // namespace rs
