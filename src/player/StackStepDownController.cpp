/*
 * Swaps the collider of a step on its first hit. The setup puts the front in place and the
 * secondary object away; the hit then turns off the front's collider and activates the secondary
 * object, with `isHit` keeping the swap from running twice. Each reference is tested on its own,
 * so a step without one of them still handles the other.
 */
#include "player/StackStepDownController.h"

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace rs {

namespace {
void SetRendererShown(SceneObject& object, bool shown) {
  if (auto* renderer = object.GetComponent<MeshRenderer>()) renderer->SetEnabled(shown);
}

// An invisible step shows nothing of its front, the face's decorations included.
void HideRenderers(SceneObject& object) {
  std::vector<MeshRenderer*> renderers;
  object.GetComponentsInChildren<MeshRenderer>(renderers, true);
  for (MeshRenderer* renderer : renderers) renderer->SetEnabled(false);
}
}  // namespace

void StackStepDownController::Describe(Fields<StackStepDownController>& f) {
  using C = StackStepDownController;
  f.Add("InitialStep", &C::InitialStep)
      .Add("SecondaryCollider", &C::SecondaryCollider)
      .Add("stepHeight", &C::stepHeight)
      .Range(1)
      .Add("secondsToNotFollowY", &C::secondsToNotFollowY)
      .Range(0)
      .Add("isVisible", &C::isVisible)
      .Add("setVelocity", &C::setVelocity)
      .Add("newVelocity", &C::newVelocity)
      .Add("disabled", &C::disabled);
}

void StackStepDownController::OnBeforeFirstFrame() {
  if (SceneObject* front = InitialStep.Get()) {
    front->SetActive(true);
    if (!isVisible) HideRenderers(*front);
  }
  if (SceneObject* second = SecondaryCollider.Get()) second->SetActive(false);
  // Clears the mark so that the first call of TriggerStepHit gets past its guard.
  isHit = false;
}

void StackStepDownController::TriggerStepHit() {
  if (isHit) return;
  isHit = true;
  if (SceneObject* front = InitialStep.Get()) {
    // Only the collider goes: the object stays active, so a visible front is not hidden by the
    // hit.
    if (auto* collider = front->GetComponent<Collider>()) collider->SetEnabled(false);
  }
  if (SceneObject* second = SecondaryCollider.Get()) {
    second->SetActive(true);
    // Just this object's own renderer is turned off; unlike HideRenderers, this does not search
    // the children.
    SetRendererShown(*second, false);
  }
}

}  // namespace rs
