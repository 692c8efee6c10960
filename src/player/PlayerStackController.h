#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

class CameraRigController;
class GameManager;
class RigidBody;
class StackItemController;
class StackItemMeshController;

/// The column the player rides (on "playerStack"). The ball item is the first child of
/// `playerBallTransform`; slot i (index 0 lowest) holds its item as the first child of its
/// `centerPoint`, and a slot's object is active exactly while i < activeItemsCount. The
/// character model container follows the top of the highest occupied slot (or `stackBase`).
class PlayerStackController : public Component {
  RS_COMPONENT(PlayerStackController)

 public:
  static void Describe(Fields<PlayerStackController>& f);

  Ref<SceneObject> stackBase;
  /// The slots, index 0 lowest; the length is the capacity.
  std::vector<Ref<StackItemController>> stackItems;
  Ref<SceneObject> playerModelContainer;
  Ref<CameraRigController> camRig;
  /// Occupied slots above the ball (the stack count).
  int activeItemsCount = 0;
  bool enableWobble = true;
  /// Wobble limit handed to every slot before the first frame, degrees.
  float wobbleAngleLimit = 3.0f;
  float minWobbleDuration = 0.2f;
  float maxWobbleDuration = 1.0f;
  /// Local height of `stackBase` for SetHeight(0).
  float stackBaseHeight = 0.45f;
  Ref<SceneObject> playerBallTransform;
  Ref<StackItemMeshController> playerBallStackItem;
  Ref<SceneObject> trackPlayerModelToThisTransform;
  Ref<SceneObject> dustParticles;
  Ref<GameManager> gameManager;

  /// Places a fresh item as the ball and makes the level's drop parents (called at every level
  /// load, once the level and its stack item pool exist).
  void InitStack(StackItemMeshController* defaultStackItem);
  /// Sets the stack count, activates the slots below it and tells the camera rig the height.
  /// Values outside [0, capacity] are clamped (and logged).
  void SetActiveItemsCount(int newCount);
  /// Puts `stackItem` at the bottom as the new ball, every other item moving up one slot.
  /// Returns false (and changes nothing) when every slot is already occupied.
  bool AddItemToStack(StackItemMeshController* stackItem);
  /// Knocks `stepCount` items off the bottom; the ball and the stepCount - 1 lowest slot items
  /// are left behind under a "dropParent" of their own in the level. `stepCount` is clamped to
  /// [1, stack count]; nothing happens on an empty stack.
  void TriggerStepHit(int stepCount, float secondsToNotFollowY, bool addPoints,
                      bool hideItemsRemovedFromStack, bool dropItems);
  /// Orients the slot items like `modifiedRotation`, every even slot turned about world up.
  void SetMeshRotations(SceneObject* sourceRotation, RigidBody* rb, SceneObject* modifiedRotation);
  void SetHeight(float height);
  void SetPlayerModelRotation(const Vec3& playerForward);
  /// The wobble of `stackBase` with the stack's own limit and durations (endless).
  void DoWobbleCycle();
  /// Number of slots.
  int Capacity() const { return static_cast<int>(stackItems.size()); }
  /// The item of slot `index` (first child of its centre point), or nullptr.
  SceneObject* SlotItem(int index) const;
  /// The ball item (first child of `playerBallTransform`), or nullptr.
  SceneObject* BallItem() const;

  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnLateUpdate() override;

 private:
  SceneObject* LevelRoot() const;
  void MakeSpareDropParents();
  SceneObject* TakeDropParent();
  void SettleDropParent(SceneObject& dropParent, const Vec3& oldBallPosition);

  // Made inactive with the level, so that a step hit in play takes one instead of allocating.
  std::vector<Ref<SceneObject>> spareDropParents_;
  size_t nextSpareDropParent_ = 0;
};

}  // namespace rs
