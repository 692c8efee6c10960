#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "player/StackItemMeshType.h"

#include <vector>

namespace rs {

/// A pickup or a chest on the track (its sphere collider is the trigger volume the ball touches).
/// A pickup gives one item of `stackItemType`; a chest gives `chestContents` one by one and opens
/// its lid with a glow, a light and a heap of coins. The item pool is filled from these at every
/// level load, so each one finds its items waiting.
class StackPickupItemController : public Component {
  RS_COMPONENT(StackPickupItemController)

 public:
  static void Describe(Fields<StackPickupItemController>& f);

  StackItemMeshType stackItemType = StackItemMeshType::BallBlue;
  bool isChest = false;
  std::vector<StackItemMeshType> chestContents;
  Ref<SceneObject> chestLid;
  /// Shown while the chest is closed.
  Ref<SceneObject> flareParticles;
  /// Shown when the chest opens.
  Ref<SceneObject> glowingOrb;
  /// The light that brightens when the chest opens (an object carrying a Light).
  Ref<SceneObject> Light;
  /// The coins shown inside an opened chest.
  Ref<SceneObject> Coins;

  void OnBeforeFirstFrame() override;

  /// Opens the chest: lid, glow, light and coins; the chest goes 10 seconds later.
  void TriggerChestHit();

  /// True once the ball has taken this pickup or opened this chest: a second touch in the same
  /// physics step (another of its colliders, an entry reported twice) must not pay out again.
  bool Taken() const { return taken_; }
  void MarkTaken() { taken_ = true; }

 private:
  bool taken_ = false;
  bool opened_ = false;
};

}  // namespace rs
