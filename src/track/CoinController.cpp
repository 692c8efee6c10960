#include "track/CoinController.h"

#include "game/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "player/PlayerRigLookup.h"

namespace rs {

void CoinController::Describe(Fields<CoinController>& f) { f.Add("coinMesh", &CoinController::coinMesh); }

void CoinController::OnBeforeFirstFrame() {
  SceneObject* mesh = coinMesh.Get();
  if (mesh == nullptr) return;
  // Consecutive coins start a step apart, so a row of them never spins in step.
  if (GameManager* hub = FindComponentOnObject<GameManager>(GetScene(), "GameManager")) {
    mesh->SetLocalRotation(hub->GetNextCoinRotation());
  }
}

void CoinController::OnUpdate() {
  if (SceneObject* mesh = coinMesh.Get()) mesh->RotateLocal(Vec3{0.0f, 0.0f, spinSpeed * Time::DeltaTime()});
}

}  // namespace rs
