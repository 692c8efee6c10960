#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

class MeshRenderer;
class TrackPartController;

/// A landing pad: catches the ball on `landingPosition` and sends it on along that point's forward axis.
class JumpReceiverController : public Component {
  RS_COMPONENT(JumpReceiverController)

 public:
  static void Describe(Fields<JumpReceiverController>& f);

  Ref<SceneObject> landingPosition;
  /// World units per second.
  float resumeVelocity = 1.0f;
  Ref<MeshRenderer> pad;
  Ref<MeshRenderer> platform;
  /// Four ramp meshes, flashed in order.
  std::vector<Ref<MeshRenderer>> ramps;
  Ref<TrackPartController> trackPart;

  void OnBeforeFirstFrame() override;
  /// Catches the ball on every entry.
  void OnTriggerEntry(Collider& other) override;

 private:
  void TweenMeshColor();
};

}  // namespace rs
