/*
 * Ties a billboard to the in-game ad service for as long as it is enabled. Enabling attaches two
 * callbacks that switch the meshes on and off, and disabling detaches them by the stored id.
 */
#include "ads/InGameAdBillboardController.h"

#include "platform/sdk/Sdks.h"

namespace rs {

void InGameAdBillboardController::Describe(Fields<InGameAdBillboardController>& f) {
  f.Add("billboardMeshes", &InGameAdBillboardController::billboardMeshes);
}

void InGameAdBillboardController::InitBillboard(LevelController* level) { level_ = level; }

void InGameAdBillboardController::OnAdShown() { ShowMeshes(true); }

void InGameAdBillboardController::OnAdHidden() { ShowMeshes(false); }

void InGameAdBillboardController::OnEnable() {
  InGameAdService* service = Sdks::Installed() ? Sdks::InGameAds() : nullptr;
  if (service == nullptr || attached_) return;
  attachment_ = service->AttachBillboard(
      Owner().Name(), [this] { OnAdShown(); }, [this] { OnAdHidden(); }, this);
  attached_ = true;
}

void InGameAdBillboardController::OnDisable() {
  if (!attached_) return;
  // Cleared even if the service has gone by now, so a later enable can attach again.
  attached_ = false;
  if (InGameAdService* service = Sdks::Installed() ? Sdks::InGameAds() : nullptr) service->DetachBillboard(attachment_);
}

void InGameAdBillboardController::ShowMeshes(bool show) {
  for (const Ref<SceneObject>& mesh : billboardMeshes) {
    // Entries whose object no longer exists are skipped.
    if (SceneObject* object = mesh.Get()) object->SetActive(show);
  }
}

}  // namespace rs
