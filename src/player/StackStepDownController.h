#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A step up in the track that the ball climbs only by leaving `stepHeight` items behind. The
/// ball's trigger touches the collider of `InitialStep` (its front); after a survived hit that
/// front stops reacting and `SecondaryCollider` takes over. It reacts once per level.
class StackStepDownController : public Component {
  RS_COMPONENT(StackStepDownController)

 public:
  static void Describe(Fields<StackStepDownController>& f);

  /// The front: its collider is what the ball touches, its mesh renderer the visible face.
  Ref<SceneObject> InitialStep;
  Ref<SceneObject> SecondaryCollider;
  /// Height of the step in items (world units).
  int stepHeight = 1;
  /// Seconds the camera holds its height after the hit.
  float secondsToNotFollowY = 0.0f;
  bool isVisible = true;
  /// After a survived hit, send the body along the step's forward direction at `newVelocity`.
  bool setVelocity = false;
  float newVelocity = 10.0f;
  /// A disabled step is ignored by the ball.
  bool disabled = false;
  bool isHit = false;

  void OnBeforeFirstFrame() override;

  /// Exchanges the front's collider for the secondary one, once.
  void TriggerStepHit();
};

}  // namespace rs
