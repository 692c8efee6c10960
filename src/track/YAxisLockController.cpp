/*
 * Hides the volume's own mesh on the first frame, if it has one, and declares no fields.
 */
#include "track/YAxisLockController.h"

#include "platform/render/MeshRenderer.h"

namespace rs {

void YAxisLockController::Describe(Fields<YAxisLockController>& f) { (void)f; }

void YAxisLockController::OnBeforeFirstFrame() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace rs
