#include "track/CoinController.h"

#include "game/GameManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "player/PlayerRigLookup.h"

#include <bit>
#include <cstdint>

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

namespace {
// Every coin turns by the same angle in a frame: the turn is worked out once for all of them.
const Quat& SpinTurn(float degrees) {
  static float cachedDegrees = 0.0f;
  static Quat cachedTurn = math::Euler(Vec3{0.0f, 0.0f, 0.0f});
  if (std::bit_cast<uint32_t>(degrees) != std::bit_cast<uint32_t>(cachedDegrees)) {
    cachedDegrees = degrees;
    cachedTurn = math::Euler(Vec3{0.0f, 0.0f, degrees});
  }
  return cachedTurn;
}
}  // namespace

void CoinController::OnUpdate() {
  if (SceneObject* mesh = coinMesh.Get()) {
    // RotateLocal's own arithmetic, with the shared turn.
    mesh->SetLocalRotation(mesh->LocalRotation() * SpinTurn(spinSpeed * Time::DeltaTime()));
  }
}

}  // namespace rs
