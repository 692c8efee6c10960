/*
 * Takes a gap through two states. The first frame hides both meshes and switches the second-stage
 * object off; the hit then swaps the volumes. References used here are checked first, so a gap
 * with one left unset still runs its other steps.
 */
#include "track/TrackGapCapturerController.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void TrackGapCapturerController::Describe(Fields<TrackGapCapturerController>& f) {
  using C = TrackGapCapturerController;
  f.Add("capturingTrackCenterPoint", &C::capturingTrackCenterPoint)
      .Add("captureMesh", &C::captureMesh)
      .Add("doNotFollowMesh", &C::doNotFollowMesh)
      .Add("stage2Collider", &C::stage2Collider)
      .Add("secondsNotToFollowY", &C::secondsNotToFollowY)
      .Range(0);
}

void TrackGapCapturerController::OnBeforeFirstFrame() {
  // Only the drawing stops; the collider beside this renderer stays on until DoHit.
  if (MeshRenderer* r = captureMesh.Get()) r->SetEnabled(false);
  if (MeshRenderer* r = doNotFollowMesh.Get()) r->SetEnabled(false);
  if (SceneObject* stage2 = stage2Collider.Get()) stage2->SetActive(false);
}

void TrackGapCapturerController::DoHit() {
  if (MeshRenderer* r = captureMesh.Get()) {
    if (auto* collider = r->Owner().GetComponent<Collider>()) collider->SetEnabled(false);
  }
  if (SceneObject* stage2 = stage2Collider.Get()) stage2->SetActive(true);
}

}  // namespace rs
