#pragma once

namespace rs {

class SceneObject;

/// Measures a level's track from its colliders: what the fall rule and the water check rely on.
class TrackBounds {
 public:
  /// The lowest world y that any solid (non-trigger) collider under `trackRoot` reaches, active
  /// objects only (inactive ones too when `includeInactive`, for templates checked before play).
  /// False when the track has no solid collider.
  static bool LowestSolidY(const SceneObject& trackRoot, float& y, bool includeInactive = false);
  /// The lowest world y of the surface the ball rolls on: the lowest starting or ending point of
  /// the track pieces under `trackRoot`, shown or not (for a piece that marks neither, the lowest
  /// top of its solid colliders). False when there is no piece to measure.
  static bool LowestSurfaceY(const SceneObject& trackRoot, float& y);
};

}  // namespace rs
