/*
 * Sorts each trigger touch into one row of a fixed priority list and runs that row's effect.
 * Touches reported while the physics world is delivering a step's entries are queued with their
 * row and drained when delivery ends; others run at once. Either way Dispatch works the row out
 * again at the moment of acting, so a touch sees what earlier ones changed, such as a win. Exits
 * go through neither queue nor rows. The effects reach the rest of the game through four refs that
 * OnCreate looks up by object name.
 */
#include "player/PlayerBallController.h"

#include "game/AudioEvent.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/HapticKind.h"
#include "platform/tween/Tween.h"
#include "player/CameraRigController.h"
#include "player/PlayerController.h"
#include "player/PlayerRigLookup.h"
#include "player/PlayerStackController.h"
#include "player/StackPickupItemController.h"
#include "player/StackStepDownController.h"
#include "track/CameraChangeController.h"
#include "track/DoNotFollowYController.h"
#include "track/EndPlatformController.h"
#include "track/LavaController.h"
#include "track/SliderWidthChangeController.h"
#include "track/SpeedBoostController.h"
#include "track/TrackGapCapturerController.h"
#include "track/TrampolineController.h"

#include <iterator>

namespace rs {

namespace {
// How close the camera may come to a risen coin before the coin shrinks away, and before it is
// gone for good (a fast camera, thrown by a jump pad, covers several units while the coin shrinks).
constexpr float kCoinCameraClearance = 6.0f;
// Must stay below the clearance: at 6 units the shrink starts, at 2 it is cut short.
constexpr float kCoinCameraLimit = 2.0f;
constexpr float kCoinShrinkSeconds = 0.25f;

// Without a camera this is false, so coins then simply play their full rise and shrink.
bool CameraWithin(const Ref<SceneObject>& camera, const SceneObject& coin, float distance) {
  const SceneObject* eye = camera.Get();
  return eye != nullptr && glm::length(eye->Position() - coin.Position()) < distance;
}

// Scales the coin evenly from its present x scale to zero, checking the camera at every update. A
// coin the camera has already reached is switched off at the first update instead of playing out
// the quarter second.
void ShrinkCoinAway(SceneObject& coin, const Ref<SceneObject>& camera) {
  Tween::Float(coin, coin.LocalScale().x, 0.0f, kCoinShrinkSeconds,
               [c = &coin, camera](float scale) {
                 c->SetLocalScale(Vec3{scale});
                 if (scale <= 0.0f || CameraWithin(camera, *c, kCoinCameraLimit)) {
                   Tween::KillTarget(*c);
                   c->SetActive(false);
                 }
               })
      .SetEase(Ease::OutQuad)
      .OnComplete([c = &coin] { c->SetActive(false); });
}

struct BarrierRule {
  const char* tag;
  int count;
  float holdSeconds;
};
// The order must match Barrier1 to Barrier3 in EntryRow, because RowOf and ApplyRow convert
// between index and row by offset. The third entry, for example, costs 3 items and holds the
// camera height for 2 seconds.
constexpr BarrierRule kBarriers[] = {
    {"RotatorBarrier1", 1, 1.0f}, {"RotatorBarrier2", 2, 1.0f}, {"RotatorBarrier3", 3, 2.0f}};
constexpr float kEndPointBallHeight = 0.45f;
constexpr float kEndPointCollectionDelay = 1.0f;
}  // namespace

// Registers no fields: the refs are filled by lookup in OnCreate.
void PlayerBallController::Describe(Fields<PlayerBallController>& f) { (void)f; }

void PlayerBallController::OnCreate() {
  Scene* scene = GetScene();
  player = FindComponentOnObject<PlayerController>(scene, "player");
  stack = FindComponentOnObject<PlayerStackController>(scene, "playerStack");
  camRig = FindComponentOnObject<CameraRigController>(scene, "CameraRig");
  gameManager = FindComponentOnObject<GameManager>(scene, "GameManager");
}

void PlayerBallController::OnTriggerEntry(Collider& other) {
  // Touches the physics system reports for one step wait for the rest of that step's; a touch
  // from anywhere else acts at once.
  const PhysicsWorld* world = PhysicsWorld::Current();
  // The row is handed over as a number for the queue to order by. If the queue does not take the
  // touch, it falls through and acts now rather than being lost.
  if (world != nullptr && world->DeliveringTriggerEntries() && entries_.Add(other, static_cast<int>(RowOf(other.Owner())))) {
    return;
  }
  Dispatch(other);
}

// Answers for what an object could be at some later time, not only for its present row. That is
// why steps and end platforms are tested by component alone, before RowOf applies their
// conditions.
bool PlayerBallController::HearsTriggerOf(const Collider& other) const {
  const SceneObject& touched = other.Owner();
  // A disabled step and an end platform after the win fall to the later rows, but may change.
  if (touched.GetComponent<StackStepDownController>() != nullptr) return true;
  if (touched.GetComponent<EndPlatformController>() != nullptr) return true;
  // Tags is the row for whatever matched nothing else, so it counts only if one of the two tags is
  // really there.
  return RowOf(touched) != EntryRow::Tags || touched.CompareTag("DisableRotationTracking") ||
         touched.CompareTag("PreserveVelocity");
}

void PlayerBallController::OnTriggerEntriesDelivered() {
  entries_.Drain([this](Collider& other) { Dispatch(other); });
}

// Touches still waiting are dropped, so none of them acts after the ball has been disabled.
void PlayerBallController::OnDisable() { entries_.Clear(); }

// The row is computed afresh here instead of reusing the queued one. If two end platforms are
// touched in one step and the first wins the level, the second no longer counts as an end
// platform.
void PlayerBallController::Dispatch(Collider& other) { ApplyRow(RowOf(other.Owner()), other); }

// The order of the tests is the priority: an object carrying several features gets the first that
// matches. ApplyRow and its helpers rely on the result, dereferencing the matching component
// without a null check, so a changed test here needs the same change there.
PlayerBallController::EntryRow PlayerBallController::RowOf(const SceneObject& touched) const {
  if (touched.CompareTag("Coin")) return EntryRow::Coin;
  if (touched.GetComponent<StackPickupItemController>() != nullptr) return EntryRow::PickupOrChest;
  // A disabled step is passed through as if it were absent.
  if (const auto* step = touched.GetComponent<StackStepDownController>(); step != nullptr && !step->disabled) {
    return EntryRow::Step;
  }
  if (touched.GetComponent<CameraChangeController>() != nullptr) return EntryRow::CameraChange;
  // An end platform touched after the win is an ordinary volume.
  const PlayerController* p = player.Get();
  if (touched.GetComponent<EndPlatformController>() != nullptr && p != nullptr && !p->playerWon) {
    return EntryRow::EndPlatform;
  }
  if (touched.GetComponent<SliderWidthChangeController>() != nullptr) return EntryRow::SliderWidthChange;
  if (touched.GetComponent<DoNotFollowYController>() != nullptr) return EntryRow::CameraHeightHold;
  if (touched.GetComponent<LavaController>() != nullptr) return EntryRow::Lava;
  if (touched.GetComponent<TrampolineController>() != nullptr) return EntryRow::Trampoline;
  if (touched.GetComponent<TrackGapCapturerController>() != nullptr) return EntryRow::Gap;
  if (touched.GetComponent<SpeedBoostController>() != nullptr) return EntryRow::SpeedBoost;
  for (size_t i = 0; i < std::size(kBarriers); ++i) {
    // The loop index is the offset from Barrier1, so index 1 gives Barrier2.
    if (touched.CompareTag(kBarriers[i].tag)) return static_cast<EntryRow>(static_cast<int>(EntryRow::Barrier1) + i);
  }
  return EntryRow::Tags;
}

void PlayerBallController::ApplyRow(EntryRow row, Collider& other) {
  SceneObject& touched = other.Owner();
  switch (row) {
    case EntryRow::Coin:
      CollectCoin(touched);
      return;
    case EntryRow::PickupOrChest:
      TouchPickup(other, *touched.GetComponent<StackPickupItemController>());
      return;
    case EntryRow::Step:
      // An armed step acts only when it lies ahead of the ball (touched from above, it does nothing).
      if (checkRaycastFoward(other)) HitStep(*touched.GetComponent<StackStepDownController>());
      return;
    case EntryRow::Barrier1:
    case EntryRow::Barrier2:
    case EntryRow::Barrier3: {
      const BarrierRule& rule = kBarriers[static_cast<int>(row) - static_cast<int>(EntryRow::Barrier1)];
      HitBarrier(other, rule.count, rule.holdSeconds);
      return;
    }
    case EntryRow::Tags:
      ApplyTags(touched);
      return;
    default:
      ApplyTrackFeature(row, touched);
      return;
  }
}

// The tags are tested independently, so an object with both gets both effects. They are reached
// only when no other row matched.
void PlayerBallController::ApplyTags(const SceneObject& touched) {
  if (touched.CompareTag("DisableRotationTracking")) {
    if (CameraRigController* rig = camRig.Get()) rig->disableRotationTracking = true;
  }
  if (touched.CompareTag("PreserveVelocity")) {
    if (PlayerController* p = player.Get()) p->StartPreserveVelocity();
  }
}

void PlayerBallController::ApplyTrackFeature(EntryRow row, SceneObject& touched) {
  PlayerController* p = player.Get();
  CameraRigController* rig = camRig.Get();
  GameManager* hub = gameManager.Get();
  switch (row) {
    case EntryRow::CameraChange:
      // A disabled camera change still claims the touch; it just does nothing, and no later row
      // gets a turn.
      if (auto* change = touched.GetComponent<CameraChangeController>(); change->enabled && rig != nullptr) {
        rig->DoCameraRotation(change->rotatorChangeDirection.Get(), change->cameraChangeDuration, change->cameraChangeEase);
      }
      return;
    case EntryRow::EndPlatform:
      ArriveAtEndPlatform(*touched.GetComponent<EndPlatformController>());
      return;
    case EntryRow::SliderWidthChange:
      if (auto* width = touched.GetComponent<SliderWidthChangeController>(); p != nullptr) {
        p->TweenSliderWidth(width->sliderWidth, width->changeDuration);
      }
      return;
    case EntryRow::CameraHeightHold:
      if (rig != nullptr) rig->SuspendFollowingY(touched.GetComponent<DoNotFollowYController>()->secondsNotToFollowY);
      return;
    case EntryRow::Lava:
      if (p != nullptr) p->PlayerEnteredLava(touched.GetComponent<LavaController>());
      return;
    case EntryRow::Trampoline:
      if (hub != nullptr) {
        hub->DoHaptic(HapticKind::HeavyImpact);
        hub->PlayAudioEvent(AudioEvent::Jump);
      }
      touched.GetComponent<TrampolineController>()->DoHit(p);
      return;
    case EntryRow::Gap:
      CaptureAtGap(*touched.GetComponent<TrackGapCapturerController>());
      return;
    case EntryRow::SpeedBoost: {
      const auto* boost = touched.GetComponent<SpeedBoostController>();
      if (hub != nullptr) {
        hub->DoHaptic(HapticKind::Failure);
        hub->PlayAudioEvent(AudioEvent::SpeedBoost);
      }
      if (p != nullptr) p->DoSpeedBoost(boost->speedBoostAmount, boost->speedBoostTime);
      return;
    }
    default:
      return;
  }
}

// Each test stands alone, so leaving an object undoes everything that applies to it. Unlike on
// entry, a tag is heard here even on an object whose entry went to another row.
void PlayerBallController::OnTriggerExit(Collider& other) {
  SceneObject& touched = other.Owner();
  if (touched.GetComponent<LavaController>() != nullptr) {
    if (PlayerController* p = player.Get()) p->PlayerLeftLava(true);
  }
  if (touched.CompareTag("DisableRotationTracking")) {
    if (CameraRigController* rig = camRig.Get()) rig->disableRotationTracking = false;
  }
  if (touched.CompareTag("PreserveVelocity")) {
    if (PlayerController* p = player.Get()) p->preserveVelocity = 0.0f;
  }
}

// Without a game manager the touch has no effect and the coin stays where it is.
void PlayerBallController::CollectCoin(SceneObject& coin) {
  GameManager* hub = gameManager.Get();
  if (hub == nullptr) return;
  hub->DoHaptic(HapticKind::LightImpact);
  hub->PlayAudioEvent(AudioEvent::CoinHit);
  // Taken before the rise starts, so the particle appears where the coin was touched.
  const Vec3 at = coin.Position();
  const float rise = Random::Range(2.0f, 3.0f);
  const float duration = Random::Range(1.0f, 1.5f);
  // The coin rises where it was touched, at about the camera's height and in the path the camera
  // follows: once the camera comes near, the coin shrinks away at once instead of filling the view.
  const CameraRigController* rig = camRig.Get();
  Ref<SceneObject> camera = rig != nullptr ? rig->cam : Ref<SceneObject>();
  // Only the height is animated; x and z are read back at each update. A coin at height 1 with a
  // rise of 2.5 ends at 3.5, and the OutBack ease carries it a little past that before it settles.
  Tween::Float(coin, at.y, at.y + rise, duration,
               [c = &coin, camera](float y) {
                 Vec3 p = c->Position();
                 p.y = y;
                 c->SetPosition(p);
                 if (CameraWithin(camera, *c, kCoinCameraClearance)) {
                   // The rise has to be stopped before the shrink begins. Both tweens have the
                   // coin as their target, so killing afterwards would take the new shrink with
                   // it.
                   Tween::KillTarget(*c);
                   ShrinkCoinAway(*c, camera);
                 }
               })
      .SetEase(Ease::OutBack)
      .OnComplete([c = &coin, camera] { ShrinkCoinAway(*c, camera); });
  hub->ActivateNextCoinParticle(at);
  hub->OnCoinHit(1);
}

// Needs a live player: RowOf gives the end platform row only when there is one that has not yet
// won, which is why the pointer is used unchecked.
void PlayerBallController::ArriveAtEndPlatform(EndPlatformController& platform) {
  GameManager* hub = gameManager.Get();
  PlayerController* p = player.Get();
  if (hub != nullptr) {
    hub->DoHaptic(HapticKind::HeavyImpact);
    hub->PlayAudioEvent(AudioEvent::EndHit);
  }
  // Marks the win before the remaining steps, so that later touches of an end platform are sorted
  // as ordinary volumes.
  p->OnPlayerWon();
  // The ball comes to rest on the platform's end point, the column standing straight above it.
  if (const SceneObject* rest = platform.endPoint.Get()) {
    SceneObject& body = p->Owner();
    body.SetPosition(rest->Position() + Vec3{0.0f, kEndPointBallHeight, 0.0f});
    if (SceneObject* control = p->playerSlideControl.Get()) {
      // Reads the body's position after it was moved. With the end point at height 10, the body
      // rests at 10.45 and the slide control and stack both go to 11.45.
      control->SetPosition(body.Position() + Vec3{0.0f, 1.0f, 0.0f});
      if (PlayerStackController* s = stack.Get()) s->Owner().SetPosition(control->Position());
    }
  }
  platform.StartConfetti();
  if (hub != nullptr) hub->activeEndPlatform = &platform;
  if (CameraRigController* rig = camRig.Get()) rig->DoCameraRotationLoop();
  // Unscaled time keeps the one-second wait independent of the game's time scale. The ref is
  // checked again when the call fires, so a player that is gone by then is skipped.
  Tween::DelayedCall(*p, kEndPointCollectionDelay, [ref = Ref<PlayerController>(p)] {
    if (PlayerController* winner = ref.Get()) winner->DoLevelEndPointCollection();
  }).SetUnscaled();
}

// Paying needs at least as many items as the barrier counts: with 2 items, barrier 2 takes both
// and the run goes on, while barrier 3 kills the player and takes nothing.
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
  // The body is raised by the same count that the stack then loses, so the two calls must be given
  // the same number.
  p->StepUpRbPosition(count);
  s->TriggerStepHit(count, holdSeconds, true, false, false);
}

}  // namespace rs
