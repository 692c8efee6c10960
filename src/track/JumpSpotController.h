#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

class PlayerController;

/// A zone in which the player may jump; it keeps the player's `canJump` and `activeJumpSpot` up to date.
class JumpSpotController : public Component {
  RS_COMPONENT(JumpSpotController)

 public:
  static void Describe(Fields<JumpSpotController>& f);

  float jumpForce = 10.0f;
  Ref<PlayerController> player;
  /// Horizontal distance from the centre within which jumping is allowed.
  float minDistanceAllowJump = 0.75f;

  void OnTriggerEntry(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  /// Keeps the player's `canJump` in step with its horizontal distance to the spot's centre.
  void OnUpdate() override;
};

}  // namespace rs
