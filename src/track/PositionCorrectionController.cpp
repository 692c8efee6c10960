/*
 * Describes the target object and the three axis flags by name, and switches off the mesh renderer
 * on its own object, if there is one, before the first frame.
 */
#include "track/PositionCorrectionController.h"

#include "platform/render/MeshRenderer.h"

namespace rs {

void PositionCorrectionController::Describe(Fields<PositionCorrectionController>& f) {
  using C = PositionCorrectionController;
  f.Add("correctedPosition", &C::correctedPosition)
      .Add("correctX", &C::correctX)
      .Add("correctY", &C::correctY)
      .Add("correctZ", &C::correctZ);
}

void PositionCorrectionController::OnBeforeFirstFrame() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace rs
