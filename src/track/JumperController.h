#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

class MeshRenderer;
class RigidBody;
class TrackPartController;

/// A jump pad: launches the ball along `jumpDirection` when it rolls over the pad's centre.
class JumperController : public Component {
  RS_COMPONENT(JumperController)

 public:
  static void Describe(Fields<JumperController>& f);

  /// Its forward axis is the launch direction.
  Ref<SceneObject> jumpDirection;
  /// World units per second.
  float jumpVelocity = 0.0f;
  Ref<MeshRenderer> pad;
  Ref<MeshRenderer> platform;
  std::vector<Ref<MeshRenderer>> ramps;
  /// The ball is inside and the launch has not fired yet.
  bool isTrackingPlayer = false;
  /// Horizontal distance from the centre at which the launch fires.
  float minJumpTriggerDistance = 0.25f;
  Ref<TrackPartController> trackPart;
  Ref<RigidBody> player;

  void OnBeforeFirstFrame() override;
  void OnTriggerEntry(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnUpdate() override;

  /// The launch: the ball leaves along `jumpDirection` at `jumpVelocity` without spin, the pad flashes.
  void TriggerPlayerJump();

 private:
  /// Where the ball was at the last look while on the pad; its path since then is what counts.
  Vec3 lastBallPosition_{0.0f};
  void TweenMeshColor();
};

}  // namespace rs
