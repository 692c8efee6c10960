/*
 * Keeps a component's enabled flag in step with its scene, which is told of a change only while
 * the owner is active.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace rs {

// Owner, lifecycle flags and scene indices keep their defaults, so a copy does not count as
// attached, created or started.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Scene* Component::GetScene() const { return owner_ != nullptr ? owner_->GetScene() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Scene* scene = GetScene();
  // For a template or an inactive owner only the flag changes, and no hook is triggered from here.
  if (scene == nullptr || !owner_->ActiveInHierarchy()) return;
  if (enabled) {
    scene->ActivateComponent(*this);
  } else {
    scene->DeactivateComponent(*this);
  }
}

}  // namespace rs
