#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A volume inside which the body's height is frozen; leaving it clears every position freeze.
class YAxisLockController : public Component {
  RS_COMPONENT(YAxisLockController)

 public:
  static void Describe(Fields<YAxisLockController>& f);


  /// The volume's mesh is for the level editor only: hidden in play.
  void OnBeforeFirstFrame() override;
};

}  // namespace rs
