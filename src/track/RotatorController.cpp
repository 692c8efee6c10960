/*
 * Chooses the visible configuration once, before the first frame, then turns the rotor on each
 * update by speed times frame time, which keeps the rate independent of the frame rate.
 */
#include "track/RotatorController.h"

#include "platform/scene/Time.h"

namespace rs {

void RotatorController::Describe(Fields<RotatorController>& f) {
  f.Add("rotationSpeed", &RotatorController::rotationSpeed)
      .Add("rotator", &RotatorController::rotator)
      .Add("useConfigID", &RotatorController::useConfigID)
      .Add("configs", &RotatorController::configs);
}

void RotatorController::OnBeforeFirstFrame() {
  for (size_t i = 0; i < configs.size(); ++i) {
    // Empty entries are skipped but still count towards the index.
    if (SceneObject* config = configs[i].Get()) config->SetActive(static_cast<int>(i) == useConfigID);
  }
}

void RotatorController::OnUpdate() {
  if (SceneObject* r = rotator.Get()) r->RotateLocal(Vec3(0.0f, rotationSpeed * Time::DeltaTime(), 0.0f));
}

}  // namespace rs
