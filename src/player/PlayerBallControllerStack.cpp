// PlayerBallController, second half: what the ball's touch does to the stack — pickups and
// chests add items, steps and gaps take them off the bottom.
#include "game/AudioEvent.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/HapticKind.h"
#include "platform/tween/Tween.h"
#include "player/CameraRigController.h"
#include "player/PlayerBallController.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "player/StackItemMeshController.h"
#include "player/StackPickupItemController.h"
#include "player/StackStepDownController.h"
#include "track/TrackGapCapturerController.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace rs {

namespace {
constexpr float kChestThrowForce = 500.0f;
constexpr float kChestItemInterval = 0.25f;
constexpr float kPickupFlySeconds = 0.15f;
constexpr float kPickupShrinkSeconds = 0.14f;
constexpr float kPickupShrinkScale = 0.5f;
constexpr float kStepRayLength = 3.0f;
constexpr float kGapCaptureOffset = 0.5f;
}  // namespace

void PlayerBallController::TouchPickup(Collider& collider, StackPickupItemController& pickup) {
  // A pickup pays out once, even if two of its volumes are touched in the same physics step.
  if (pickup.Taken()) return;
  if (pickup.isChest) {
    pickup.MarkTaken();
    OpenChest(pickup);
    return;
  }
  // With every slot taken, or no item of the kind waiting, the pickup stays where it lies.
  if (!CanTakeItem(pickup.stackItemType)) return;
  pickup.MarkTaken();
  collider.SetEnabled(false);
  if (auto* sphere = pickup.Owner().GetComponent<SphereCollider>()) sphere->SetEnabled(false);
  PickupItem(pickup.stackItemType);
  SceneObject& taken = pickup.Owner();
  const CameraRigController* rig = camRig.Get();
  if (SceneObject* tracker = rig != nullptr ? rig->ballTracker.Get() : nullptr) taken.SetParent(tracker);
  Tween::LocalMove(taken, Vec3{0.0f}, kPickupFlySeconds).SetEase(Ease::InQuad).OnComplete([ref = Ref<SceneObject>(&taken)] {
    if (SceneObject* gone = ref.Get()) gone->GetScene()->Destroy(gone);
  });
  Tween::Scale(taken, kPickupShrinkScale, kPickupShrinkSeconds);
}

void PlayerBallController::OpenChest(StackPickupItemController& chest) {
  if (auto* sphere = chest.Owner().GetComponent<SphereCollider>()) sphere->SetEnabled(false);
  GameManager* hub = gameManager.Get();
  if (hub != nullptr) {
    hub->DoHaptic(HapticKind::HeavyImpact);
    hub->PlayAudioEvent(AudioEvent::ChestHit);
  }
  // The throw is a push of 500 spread over one physics step: as an instant impulse on the
  // ball's mass it would fling the ball hundreds of units up and out of the level.
  PlayerController* p = player.Get();
  if (RigidBody* body = p != nullptr ? p->rb.Get() : nullptr) body->AddForce(math::kUp * kChestThrowForce, ForceMode::Force);
  chest.TriggerChestHit();
  // The contents arrive on unscaled time, so they keep coming behind an opened panel; they are
  // bound to the level, so a chest's items never arrive in the next one.
  Object* owner = this;
  if (LevelController* level = hub != nullptr ? hub->currentLevel.Get() : nullptr) owner = level;
  for (size_t i = 0; i < chest.chestContents.size(); ++i) {
    const StackItemMeshType type = chest.chestContents[i];
    Tween::DelayedCall(*owner, kChestItemInterval * static_cast<float>(i + 1), [this, type] { PickupItem(type); })
        .SetUnscaled();
  }
}

bool PlayerBallController::CanTakeItem(StackItemMeshType type) const {
  const GameManager* hub = gameManager.Get();
  const PlayerStackController* s = stack.Get();
  if (hub == nullptr || s == nullptr || s->activeItemsCount >= s->Capacity()) return false;
  for (const Ref<StackItemMeshController>& ref : hub->stackItemMeshPool) {
    const StackItemMeshController* item = ref.Get();
    if (item != nullptr && !item->instantiated && item->Type == type) return true;
  }
  return false;
}

void PlayerBallController::PickupItem(StackItemMeshType pickupType) {
  GameManager* hub = gameManager.Get();
  PlayerStackController* s = stack.Get();
  // With every slot taken, or no item of the kind waiting in the pool, the pickup is ignored.
  if (!CanTakeItem(pickupType)) return;
  hub->DoHaptic(HapticKind::SoftImpact);
  hub->PlayAudioEvent(AudioEvent::StackItemPickedUp);
  StackItemMeshController* item = hub->GetStackItemMeshFromPool(pickupType);
  hub->OnCoinHit(item->pointValue);
  hub->ShowBonusPointsText(fmt::format("+{}", item->pointValue));
  s->AddItemToStack(item);
  if (PlayerController* p = player.Get()) p->verticalOffsetAmount -= 1.0f;
}

bool PlayerBallController::checkRaycastFoward(const Collider& collider) const {
  const PlayerController* p = player.Get();
  if (p == nullptr) return false;
  for (const Ref<SceneObject>& ref : p->raycastOrigins) {
    const SceneObject* origin = ref.Get();
    if (origin == nullptr) continue;
    RaycastHit hit;
    if (!collider.Raycast(origin->Position(), origin->Forward(), kStepRayLength, hit)) continue;
    if (collider.Owner().GetComponent<StackStepDownController>() != nullptr) return true;
  }
  return false;
}

void PlayerBallController::HitStep(StackStepDownController& step) {
  GameManager* hub = gameManager.Get();
  PlayerController* p = player.Get();
  PlayerStackController* s = stack.Get();
  if (hub != nullptr) {
    hub->DoHaptic(HapticKind::HeavyImpact);
    hub->PlayAudioEvent(AudioEvent::WallHit);
  }
  if (p == nullptr || s == nullptr) return;
  const int height = step.stepHeight;
  // A step as tall as the whole column (ball included) cannot be climbed.
  if (height >= s->activeItemsCount + 1) {
    p->OnPlayerDied();
    return;
  }
  if (height < 1) return;
  p->StepUpRbPosition(height);
  step.TriggerStepHit();
  s->TriggerStepHit(height, step.secondsToNotFollowY, true, false, false);
  RigidBody* body = p->rb.Get();
  if (step.setVelocity && body != nullptr) {
    body->SetVelocity(step.Owner().Forward() * step.newVelocity);
    body->SetAngularVelocity(step.Owner().Right() * (step.newVelocity * 2.0f));
  }
}

void PlayerBallController::CaptureAtGap(TrackGapCapturerController& gap) {
  PlayerController* p = player.Get();
  PlayerStackController* s = stack.Get();
  const SceneObject* center = gap.capturingTrackCenterPoint.Get();
  GameManager* hub = gameManager.Get();
  if (p == nullptr || s == nullptr || center == nullptr) return;
  const float y = p->Owner().Position().y;
  // The items needed to reach the far side: one per unit its reference point lies above the ball.
  const int needed = static_cast<int>(std::ceil(center->Position().y - (y - 0.5f)));
  const int count = s->activeItemsCount;
  if (count == 0) {
    if (needed < 1) return;
    gap.DoHit();
    DropIntoGap(gap);
    p->OnPlayerDied();
    return;
  }
  if (needed <= 0) return;
  if (needed <= count) {
    gap.DoHit();
    s->TriggerStepHit(needed, gap.secondsNotToFollowY, false, false, true);
    if (RigidBody* body = p->rb.Get()) {
      body->SetPosition(body->Position() + Vec3{0.0f, static_cast<float>(needed), 0.0f});
      const Vec3 v = body->Velocity();
      body->SetVelocity(Vec3{v.x, 0.0f, v.z});
    }
    if (hub != nullptr) {
      hub->DoHaptic(HapticKind::MediumImpact);
      hub->PlayAudioEvent(AudioEvent::WallHit);
    }
    return;
  }
  gap.DoHit();
  s->TriggerStepHit(count, 0.0f, false, false, true);
  DropIntoGap(gap);
  if (hub != nullptr) hub->DoHaptic(HapticKind::HeavyImpact);
  p->OnPlayerDied();
}

void PlayerBallController::DropIntoGap(const TrackGapCapturerController& gap) {
  const SceneObject* center = gap.capturingTrackCenterPoint.Get();
  PlayerController* p = player.Get();
  // Half a unit into the gap and half a unit down from its reference point.
  const Vec3 caught = center->Position() + center->Forward() * kGapCaptureOffset - center->Up() * kGapCaptureOffset;
  p->Owner().SetPosition(caught);
  const PlayerStackController* s = stack.Get();
  SceneObject* holder = s != nullptr ? s->playerBallTransform.Get() : nullptr;
  if (holder == nullptr || holder->ChildCount() == 0) return;
  SceneObject* ball = holder->Child(0);
  const GameManager* hub = gameManager.Get();
  const LevelController* level = hub != nullptr ? hub->currentLevel.Get() : nullptr;
  ball->SetParent(level != nullptr ? &level->Owner() : nullptr);
  ball->SetActive(false);
}

}  // namespace rs
