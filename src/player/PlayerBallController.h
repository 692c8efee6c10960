#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "player/StackItemMeshType.h"

namespace rs {

class CameraRigController;
class EndPlatformController;
class GameManager;
class PlayerController;
class PlayerStackController;

/// The ball visual's trigger volume (under the slide anchor): everything the steered ball
/// touches arrives here and is routed to the player, the stack, the camera rig and the game.
class PlayerBallController : public Component {
  RS_COMPONENT(PlayerBallController)

 public:
  static void Describe(Fields<PlayerBallController>& f);

  Ref<PlayerController> player;
  Ref<PlayerStackController> stack;
  Ref<CameraRigController> camRig;
  Ref<GameManager> gameManager;

  void OnCreate() override;
  void OnTriggerEntry(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Adds one item of `pickupType` from the game's item pool at the bottom of the stack, with
  /// its sound, haptic and points. Ignored when the pool has none waiting or the stack is full.
  void PickupItem(StackItemMeshType pickupType);

 private:
  void CollectCoin(SceneObject& coin);
  /// The win: the ball comes to rest on the platform's end point, the confetti starts, the camera
  /// circles and, a second later, the column is cashed in.
  void ArriveAtEndPlatform(EndPlatformController& platform);
  /// A rotating barrier of `count` items: the stack pays `count` items (with points) or the
  /// player dies; the camera holds its height for `holdSeconds`.
  void HitBarrier(Collider& barrier, int count, float holdSeconds);
};

}  // namespace rs
