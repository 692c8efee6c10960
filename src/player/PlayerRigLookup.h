#pragma once
// Lookups the player's components share: the rig's parts by scene-object name, and the shadow
// ball that stands in for the body on a smoothed curve.

#include "platform/scene/Scene.h"

#include <string_view>

namespace rs {

class GameManager;

/// The component T on the first active scene object called `name`, or nullptr.
template <class T>
T* FindComponentOnObject(Scene* scene, std::string_view name) {
  SceneObject* object = scene != nullptr ? scene->Find(name) : nullptr;
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

/// The game's shadow ball while its scene object is active (it then stands in for the body),
/// else nullptr.
SceneObject* ActiveShadowBall(const GameManager* gameManager);

}  // namespace rs
