#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"

namespace rs {

/// A volume that asks the camera rig for a rotation change when the ball visual enters it.
class CameraChangeController : public Component {
  RS_COMPONENT(CameraChangeController)

 public:
  static void Describe(Fields<CameraChangeController>& f);

  /// This volume's own switch (not the component's engine state).
  bool enabled = true;
  EaseCurve cameraChangeEase = Ease::InOutQuad;
  /// Seconds.
  float cameraChangeDuration = 2.0f;
  /// The rotation the camera rig is asked to take.
  Ref<SceneObject> rotatorChangeDirection;

  /// The volume's mesh is for the level editor only: hidden in play.
  void OnBeforeFirstFrame() override;
};

}  // namespace rs
