#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A lava area: the ball visual sinks while inside it, at `fallVelocity`, and the fire effect
/// follows the steered ball at the lava's height.
class LavaController : public Component {
  RS_COMPONENT(LavaController)

 public:
  static void Describe(Fields<LavaController>& f);

  /// Sinking rate handed to the player while in this lava, world units per second.
  float fallVelocity = 3.0f;
  Ref<SceneObject> fireParticles;
  /// What the fire follows while tracking.
  Ref<SceneObject> followTransform;
  bool fireTrackingEnabled = false;

  void OnBeforeFirstFrame() override;
  void OnLateUpdate() override;

  /// Lights the fire and makes it follow `follow` (x and z; it keeps its own height).
  void EnableFireTracking(SceneObject* follow);
  /// Stops following; the fire burns on where it is for 2 seconds of unscaled time.
  void DisableFireTracking();
};

}  // namespace rs
