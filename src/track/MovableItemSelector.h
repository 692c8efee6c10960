#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

class GameManager;
class LevelController;
class MovableItemController;

/// How the player picks and moves a movable item. During the run the item the player's near zone
/// is in, or else the nearest item ahead of the ball (between the GameManager's
/// minActivateDistance and maxActivateDistance, horizontally, and within
/// activateControlsWithinAngle degrees of the ball's heading), is the activated one: its track
/// parts pulse, so the player sees which piece a tap will move. A tap in the upper half of the
/// screen (the lower half steers) moves it one step. Lives on the "GameManager" object.
class MovableItemSelector : public Component {
  RS_COMPONENT(MovableItemSelector)

 public:
  static void Describe(Fields<MovableItemSelector>& f);

  void OnCreate() override;
  void OnUpdate() override;

  /// The item a tap moves now; nullptr when none.
  MovableItemController* ActiveItem() const;
  /// The item that should be active for the ball at `ballPosition` heading along `heading`.
  MovableItemController* ChooseItem(const Vec3& ballPosition, const Vec3& heading) const;

 private:
  bool RunIsLive() const;
  void RefreshItems();
  void SetActiveItem(MovableItemController* item);

  GameManager* gameManager_ = nullptr;
  /// The level whose items are listed; a new level instance lists its own.
  Ref<LevelController> listedLevel_;
  std::vector<Ref<MovableItemController>> items_;
  Ref<MovableItemController> active_;
};

}  // namespace rs
