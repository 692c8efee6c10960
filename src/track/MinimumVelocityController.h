#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A volume that writes its `enableMinimumVelocity` into the player's flag of the same name.
class MinimumVelocityController : public Component {
  RS_COMPONENT(MinimumVelocityController)

 public:
  static void Describe(Fields<MinimumVelocityController>& f);

  bool enableMinimumVelocity = true;

  /// The volume's mesh is for the level editor only: hidden in play.
  void OnBeforeFirstFrame() override;
};

}  // namespace rs
