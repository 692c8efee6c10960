#pragma once
#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenHandle.h"

#include <vector>

namespace rs {

class GameManager;
class MeshRenderer;
class TrackPartController;

/// The light of the launch pads and the elevator: each renderer's own material instance carries
/// "_EmissionColor", so pads never light each other up.
class PadFlash {
 public:
  /// Gives the renderers their own instances now, before the first frame of their level (its
  /// colours are set by then), so the first flash in play allocates nothing. What is drawn stays
  /// the same: an instance starts as a copy of the shared material, which never changes.
  static void Prepare(MeshRenderer* renderer);
  static void Prepare(const std::vector<Ref<MeshRenderer>>& renderers);
  static void Set(MeshRenderer* renderer, const ColorRGBA& color);
  /// Tweens the emission from its current value to `to` on scaled time (no-op without a renderer).
  static TweenHandle To(MeshRenderer* renderer, const ColorRGBA& to, float duration, Ease ease);
  /// The hub a track feature reaches through its track part, or nullptr.
  static GameManager* ManagerOf(const TrackPartController* part);
  /// Distance between two positions ignoring height.
  static float HorizontalDistance(const Vec3& a, const Vec3& b);
  /// How near, ignoring height, the ball came to `centre` on its way from `from` to `to` in one
  /// frame. A pad's centre is reached when this is within its distance, so a ball that crosses the
  /// centre between two frames (a slow frame, a fast ball) still counts as having reached it.
  static float HorizontalPassDistance(const Vec3& from, const Vec3& to, const Vec3& centre);
};

}  // namespace rs
