#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "player/StackItemMeshType.h"

namespace rs {

class CameraRigController;
class Collider;
class EndPlatformController;
class GameManager;
class PlayerController;
class PlayerStackController;
class StackPickupItemController;
class StackStepDownController;
class TrackGapCapturerController;

/// The ball visual's trigger volume (under the slide anchor): everything the steered ball
/// touches arrives here and is routed to the player, the stack, the camera rig and the game.
/// One touch acts once, through the first of the features below that the touched object is:
/// coin, pickup or chest, step, camera change, end platform, steering-width change, camera
/// height hold, lava, trampoline, gap, speed boost, barrier 1 to 3, then the camera and speed tags.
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
  /// True when one of the player's forward rays meets `collider` within 3 units and that
  /// collider belongs to a step: only a step lying ahead of the ball counts.
  bool checkRaycastFoward(const Collider& collider) const;
  /// The rows after the coin, pickup and step rows (camera change to speed boost); true when
  /// one of them acted.
  bool DispatchTrackFeature(SceneObject& touched);
  void CollectCoin(SceneObject& coin);
  void TouchPickup(Collider& collider, StackPickupItemController& pickup);
  void OpenChest(StackPickupItemController& chest);
  bool CanTakeItem(StackItemMeshType type) const;
  void HitStep(StackStepDownController& step);
  void CaptureAtGap(TrackGapCapturerController& gap);
  /// The ball is caught in the gap: the body goes into it and the ball item is left there.
  void DropIntoGap(const TrackGapCapturerController& gap);
  /// The win: the ball comes to rest on the platform's end point, the confetti starts, the camera
  /// circles and, a second later, the column is cashed in.
  void ArriveAtEndPlatform(EndPlatformController& platform);
  /// A rotating barrier of `count` items: the stack pays `count` items (with points) or the
  /// player dies; the camera holds its height for `holdSeconds`.
  void HitBarrier(Collider& barrier, int count, float holdSeconds);
};

}  // namespace rs
