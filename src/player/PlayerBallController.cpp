#include "player/PlayerBallController.h"

#include "game/AudioEvent.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/HapticKind.h"
#include "platform/tween/Tween.h"
#include "player/CameraRigController.h"
#include "player/PlayerController.h"
#include "player/PlayerRigLookup.h"
#include "player/PlayerStackController.h"
#include "player/StackItemMeshController.h"
#include "track/EndPlatformController.h"

#include <string>

namespace rs {

namespace {

struct BarrierRule {
  const char* tag;
  int count;
  float holdSeconds;
};
constexpr BarrierRule kBarriers[] = {
    {"RotatorBarrier1", 1, 1.0f}, {"RotatorBarrier2", 2, 1.0f}, {"RotatorBarrier3", 3, 2.0f}};
constexpr float kEndPointBallHeight = 0.45f;
constexpr float kEndPointCollectionDelay = 1.0f;
}  // namespace

void PlayerBallController::Describe(Fields<PlayerBallController>& f) { (void)f; }

void PlayerBallController::OnCreate() {
  Scene* scene = GetScene();
  player = FindComponentOnObject<PlayerController>(scene, "player");
  stack = FindComponentOnObject<PlayerStackController>(scene, "playerStack");
  camRig = FindComponentOnObject<CameraRigController>(scene, "CameraRig");
  gameManager = FindComponentOnObject<GameManager>(scene, "GameManager");
}

void PlayerBallController::OnTriggerEntry(Collider& other) {
  SceneObject& touched = other.Owner();
  if (touched.CompareTag("Coin")) {
    CollectCoin(touched);
    return;
  }
  // Pickups, chests, step-downs and the camera changes come before the end platform as their
  // components join the track module; an end platform touched after the win falls through.
  if (auto* platform = touched.GetComponent<EndPlatformController>()) {
    const PlayerController* p = player.Get();
    if (p != nullptr && !p->playerWon) {
      ArriveAtEndPlatform(*platform);
      return;
    }
  }
  for (const BarrierRule& rule : kBarriers) {
    if (touched.CompareTag(rule.tag)) {
      HitBarrier(other, rule.count, rule.holdSeconds);
      return;
    }
  }
  if (touched.CompareTag("DisableRotationTracking")) {
    if (CameraRigController* rig = camRig.Get()) rig->disableRotationTracking = true;
  }
  if (touched.CompareTag("PreserveVelocity")) {
    if (PlayerController* p = player.Get()) p->StartPreserveVelocity();
  }
}

void PlayerBallController::OnTriggerExit(Collider& other) {
  SceneObject& touched = other.Owner();
  if (touched.CompareTag("DisableRotationTracking")) {
    if (CameraRigController* rig = camRig.Get()) rig->disableRotationTracking = false;
  }
  if (touched.CompareTag("PreserveVelocity")) {
    if (PlayerController* p = player.Get()) p->preserveVelocity = 0.0f;
  }
}

void PlayerBallController::CollectCoin(SceneObject& coin) {
  GameManager* hub = gameManager.Get();
  if (hub == nullptr) return;
  hub->DoHaptic(HapticKind::LightImpact);
  hub->PlayAudioEvent(AudioEvent::CoinHit);
  const Vec3 at = coin.Position();
  const float rise = Random::Range(2.0f, 3.0f);
  const float duration = Random::Range(1.0f, 1.5f);
  Tween::MoveY(coin, at.y + rise, duration).SetEase(Ease::OutBack).OnComplete([ref = Ref<SceneObject>(&coin)] {
    SceneObject* c = ref.Get();
    if (c == nullptr) return;
    Tween::Scale(*c, 0.0f, 0.25f).SetEase(Ease::OutQuad).OnComplete([ref] {
      if (SceneObject* gone = ref.Get()) gone->SetActive(false);
    });
  });
  hub->ActivateNextCoinParticle(at);
  hub->OnCoinHit(1);
}

void PlayerBallController::ArriveAtEndPlatform(EndPlatformController& platform) {
  GameManager* hub = gameManager.Get();
  PlayerController* p = player.Get();
  if (hub != nullptr) {
    hub->DoHaptic(HapticKind::HeavyImpact);
    hub->PlayAudioEvent(AudioEvent::EndHit);
  }
  p->OnPlayerWon();
  // The ball comes to rest on the platform's end point, the column standing straight above it.
  if (const SceneObject* rest = platform.endPoint.Get()) {
    SceneObject& body = p->Owner();
    body.SetPosition(rest->Position() + Vec3{0.0f, kEndPointBallHeight, 0.0f});
    if (SceneObject* control = p->playerSlideControl.Get()) {
      control->SetPosition(body.Position() + Vec3{0.0f, 1.0f, 0.0f});
      if (PlayerStackController* s = stack.Get()) s->Owner().SetPosition(control->Position());
    }
  }
  platform.StartConfetti();
  if (hub != nullptr) hub->activeEndPlatform = &platform;
  if (CameraRigController* rig = camRig.Get()) rig->DoCameraRotationLoop();
  Tween::DelayedCall(*p, kEndPointCollectionDelay, [ref = Ref<PlayerController>(p)] {
    if (PlayerController* winner = ref.Get()) winner->DoLevelEndPointCollection();
  }).SetUnscaled();
}

void PlayerBallController::HitBarrier(Collider& barrier, int count, float holdSeconds) {
  GameManager* hub = gameManager.Get();
  PlayerController* p = player.Get();
  PlayerStackController* s = stack.Get();
  if (hub != nullptr) {
    hub->DoHaptic(HapticKind::MediumImpact);
    hub->PlayAudioEvent(AudioEvent::WallHit);
  }
  // A barrier acts once.
  barrier.SetEnabled(false);
  if (p == nullptr || s == nullptr) return;
  if (s->activeItemsCount < count) {
    p->OnPlayerDied();
    return;
  }
  p->StepUpRbPosition(count);
  s->TriggerStepHit(count, holdSeconds, true, false, false);
}

void PlayerBallController::PickupItem(StackItemMeshType pickupType) {
  GameManager* hub = gameManager.Get();
  PlayerStackController* s = stack.Get();
  if (hub == nullptr || s == nullptr) return;
  // With every slot taken, or no item of the kind waiting in the pool, the pickup is ignored.
  if (s->activeItemsCount >= s->Capacity()) return;
  StackItemMeshController* item = hub->GetStackItemMeshFromPool(pickupType);
  if (item == nullptr) return;
  hub->DoHaptic(HapticKind::SoftImpact);
  hub->PlayAudioEvent(AudioEvent::StackItemPickedUp);
  hub->OnCoinHit(item->pointValue);
  hub->ShowBonusPointsText("+" + std::to_string(item->pointValue));
  s->AddItemToStack(item);
  if (PlayerController* p = player.Get()) p->verticalOffsetAmount -= 1.0f;
}

}  // namespace rs
