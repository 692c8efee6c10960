#pragma once
#include "platform/physics/TriggerStepListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "player/StackItemMeshType.h"
#include "player/TriggerEntryQueue.h"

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
/// Features touched in the same physics step all act, in that order too.
class PlayerBallController : public Component, public TriggerStepListener {
  RS_COMPONENT(PlayerBallController)

 public:
  static void Describe(Fields<PlayerBallController>& f);

  Ref<PlayerController> player;
  Ref<PlayerStackController> stack;
  Ref<CameraRigController> camRig;
  Ref<GameManager> gameManager;

  void OnCreate() override;
  /// Holds the touch until the step's entries are all in (OnTriggerEntriesDelivered).
  void OnTriggerEntry(Collider& other) override;
  void OnTriggerEntriesDelivered() override;
  void OnTriggerExit(Collider& other) override;
  /// The features above and the two tags; plain track and scenery are not heard.
  bool HearsTriggerOf(const Collider& other) const override;
  void OnDisable() override;

  /// Adds one item of `pickupType` from the game's item pool at the bottom of the stack, with
  /// its sound, haptic and points. Ignored when the pool has none waiting or the stack is full.
  void PickupItem(StackItemMeshType pickupType);

 private:
  /// The rows of the dispatch, in the order they are tested.
  enum class EntryRow : uint8_t {
    Coin = 1,
    PickupOrChest,
    Step,
    CameraChange,
    EndPlatform,
    SliderWidthChange,
    CameraHeightHold,
    Lava,
    Trampoline,
    Gap,
    SpeedBoost,
    Barrier1,
    Barrier2,
    Barrier3,
    Tags
  };

  /// The first row whose test holds for `touched`.
  EntryRow RowOf(const SceneObject& touched) const;
  /// The effect of `row` for a touch of `other`.
  void ApplyRow(EntryRow row, Collider& other);
  /// The effect of the first row whose test holds now.
  void Dispatch(Collider& other);
  /// True when one of the player's forward rays meets `collider` within 3 units and that
  /// collider belongs to a step: only a step lying ahead of the ball counts.
  bool checkRaycastFoward(const Collider& collider) const;
  /// The rows from camera change to speed boost.
  void ApplyTrackFeature(EntryRow row, SceneObject& touched);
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
  void ApplyTags(const SceneObject& touched);

  TriggerEntryQueue entries_;
};

}  // namespace rs
