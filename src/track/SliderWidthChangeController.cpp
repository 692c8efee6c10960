/*
 * Describes the target width and the change time, both with a minimum of 0, and switches off its
 * own object's mesh renderer before the first frame.
 */
#include "track/SliderWidthChangeController.h"

#include "platform/render/MeshRenderer.h"

namespace rs {

void SliderWidthChangeController::Describe(Fields<SliderWidthChangeController>& f) {
  using C = SliderWidthChangeController;
  f.Add("sliderWidth", &C::sliderWidth)
      .Range(0)
      .Add("changeDuration", &C::changeDuration)
      .Range(0);
}

void SliderWidthChangeController::OnBeforeFirstFrame() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace rs
