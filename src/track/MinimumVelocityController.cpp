/*
 * Hides the renderer on its own object before the first frame, if there is one, and describes the
 * enableMinimumVelocity flag.
 */
#include "track/MinimumVelocityController.h"

#include "platform/render/MeshRenderer.h"

namespace rs {

void MinimumVelocityController::Describe(Fields<MinimumVelocityController>& f) {
  using C = MinimumVelocityController;
  f.Add("enableMinimumVelocity", &C::enableMinimumVelocity);
}

void MinimumVelocityController::OnBeforeFirstFrame() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace rs
