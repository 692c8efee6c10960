#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A volume that eases the steering half-width to `sliderWidth` when the ball visual enters it.
class SliderWidthChangeController : public Component {
  RS_COMPONENT(SliderWidthChangeController)

 public:
  static void Describe(Fields<SliderWidthChangeController>& f);

  /// World units.
  float sliderWidth = 1.0f;
  /// Seconds.
  float changeDuration = 1.0f;

  /// The volume's mesh is for the level editor only: hidden in play.
  void OnBeforeFirstFrame() override;
};

}  // namespace rs
