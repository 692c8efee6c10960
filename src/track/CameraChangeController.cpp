/*
 * Registers the settings of a camera change volume and hides its mesh at the start; only the
 * renderer is turned off, and the object itself stays active.
 */
#include "track/CameraChangeController.h"

#include "platform/render/MeshRenderer.h"

namespace rs {

void CameraChangeController::Describe(Fields<CameraChangeController>& f) {
  using C = CameraChangeController;
  f.Add("enabled", &C::enabled)
      .Add("cameraChangeEase", &C::cameraChangeEase)
      .Add("cameraChangeDuration", &C::cameraChangeDuration)
      .Range(0)
      .Add("rotatorChangeDirection", &C::rotatorChangeDirection);
}

void CameraChangeController::OnBeforeFirstFrame() {
  if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
}

}  // namespace rs
