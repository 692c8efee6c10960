/*
 * Reads the shadow ball through the game manager and treats an unset or inactive one as absent.
 */
#include "player/PlayerRigLookup.h"

#include "game/GameManager.h"

namespace rs {

SceneObject* ActiveShadowBall(const GameManager* gameManager) {
  SceneObject* shadow = gameManager != nullptr ? gameManager->shadowBall.Get() : nullptr;
  return shadow != nullptr && shadow->ActiveInHierarchy() ? shadow : nullptr;
}

}  // namespace rs
