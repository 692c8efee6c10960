#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

class CameraRigController;
class PlayerController;

/// A trampoline, hit once per level by the ball: it bounces the ball along `forceDirection`,
/// punches its mesh and lets the camera stop following the ball's height for a while.
class TrampolineController : public Component {
  RS_COMPONENT(TrampolineController)

 public:
  static void Describe(Fields<TrampolineController>& f);

  /// Bounce speed, world units per second.
  float jumpVelocity = 10.0f;
  /// Seconds the camera does not follow the ball's height after the bounce.
  float timeToNotFollowY = 2.0f;
  Ref<SceneObject> meshContainer;
  /// Its forward axis is the bounce direction.
  Ref<SceneObject> forceDirection;
  bool isHit = false;
  Ref<CameraRigController> camRig;

  void OnBeforeFirstFrame() override;

  /// The bounce (first hit only).
  void DoHit(PlayerController* player);
};

}  // namespace rs
