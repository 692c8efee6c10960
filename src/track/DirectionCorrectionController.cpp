/*
 * Registers the corrector's settings and hides its editor meshes before play. Its own renderer and
 * those listed in `flippers` are disabled, while the objects that carry them stay active.
 */
#include "track/DirectionCorrectionController.h"

#include "platform/render/MeshRenderer.h"

namespace rs {

void DirectionCorrectionController::Describe(Fields<DirectionCorrectionController>& f) {
  using C = DirectionCorrectionController;
  f.Add("direction", &C::direction)
      .Add("rotationAxis", &C::rotationAxis)
      .Add("flippers", &C::flippers)
      .Add("speedAdjustMode", &C::speedAdjustMode)
      .Add("speedAdjustPercentage", &C::speedAdjustPercentage)
      .Add("speedAdjustFixedAmount", &C::speedAdjustFixedAmount);
}

void DirectionCorrectionController::OnBeforeFirstFrame() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
  for (const Ref<MeshRenderer>& flipper : flippers) {
    // An entry that refers to no renderer is skipped.
    if (MeshRenderer* r = flipper.Get()) r->SetEnabled(false);
  }
}

}  // namespace rs
