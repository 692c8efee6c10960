#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A volume that makes the camera hold its height for a while when the ball visual enters it.
class DoNotFollowYController : public Component {
  RS_COMPONENT(DoNotFollowYController)

 public:
  static void Describe(Fields<DoNotFollowYController>& f);

  float secondsNotToFollowY = 3.0f;
};

}  // namespace rs
