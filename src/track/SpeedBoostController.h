#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A volume that adds speed for a limited time (real seconds) when the ball visual enters it.
class SpeedBoostController : public Component {
  RS_COMPONENT(SpeedBoostController)

 public:
  static void Describe(Fields<SpeedBoostController>& f);

  /// World units per second.
  float speedBoostAmount = 5.0f;
  /// Seconds.
  float speedBoostTime = 4.0f;
};

}  // namespace rs
