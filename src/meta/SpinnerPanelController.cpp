/*
 * Turns a picture each frame and, for as long as the overlay is up, holds the hub's UIOpen flag
 * and optionally a frozen time scale. OnCreate looks the hub up by object name, the first frame
 * takes the flag and the freeze, and OnDisable gives both back.
 */
#include "meta/SpinnerPanelController.h"

#include "game/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"

namespace rs {

void SpinnerPanelController::Describe(Fields<SpinnerPanelController>& f) {
  f.Add("spinner", &SpinnerPanelController::spinner)
      .Add("spinnerRotationSpeed", &SpinnerPanelController::spinnerRotationSpeed)
      .Add("stopTime", &SpinnerPanelController::stopTime);
}

void SpinnerPanelController::OnCreate() {
  if (Scene* scene = GetScene()) {
    if (SceneObject* hub = scene->Find("GameManager")) gameManager = hub->GetComponent<GameManager>();
  }
}

void SpinnerPanelController::OnBeforeFirstFrame() {
  GameManager* hub = gameManager.Get();
  // Without a hub the time scale is left alone as well, since OnDisable would have no default to
  // restore it from.
  if (hub == nullptr) return;
  hub->UIOpen = true;
  if (stopTime) Time::SetTimeScale(0.0f);
}

// A speed of 1 at 60 frames per second makes a full turn in six seconds.
void SpinnerPanelController::OnUpdate() {
  // Per frame, not per second: the spinner turns even while the game's time stands still.
  if (Image* image = spinner.Get()) image->Owner().RotateLocal(Vec3{0.0f, 0.0f, spinnerRotationSpeed});
}

void SpinnerPanelController::OnDisable() {
  GameManager* hub = gameManager.Get();
  if (hub == nullptr) return;
  hub->UIOpen = false;
  if (stopTime) Time::SetTimeScale(hub->defaultTimeScale);
}

}  // namespace rs
