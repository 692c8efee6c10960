// PlayerController, second half: the player's states (prepared, running, in lava, dead, won),
// the character's animation modes and the cash-in of the column after a win.
#include "game/AudioEvent.h"
#include "game/GameManager.h"
#include "level/LevelController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Time.h"
#include "platform/sdk/HapticKind.h"
#include "platform/tween/Tween.h"
#include "player/CameraRigController.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "player/StackItemController.h"
#include "player/StackItemMeshController.h"
#include "track/LavaController.h"

#include <cmath>

namespace rs {

namespace {
constexpr int kPreparedMode = 0;
constexpr int kRunningMode = 10;
constexpr int kDeadMode = 2;
constexpr int kWonMode = 5;
constexpr float kDeathGraceAfterDeath = 600.0f;
constexpr float kLavaStepHold = 0.5f;
constexpr float kCollectionSeconds = 3.0f;

// Turns off the renderer and leaves the object active, so its position can still be read.
// Repeating the call does no harm, which matters because DoLavaStep makes it each frame for sunk
// items.
void HideItem(SceneObject* item) {
  if (item == nullptr) return;
  if (auto* renderer = item->GetComponentInChildren<MeshRenderer>(true)) renderer->SetEnabled(false);
}
}  // namespace

void PlayerController::SetAnimationMode(int mode) {
  // The field is kept in step with the animator because CheckAnimationMode compares each matching
  // band with it to decide whether anything changes.
  currentAnimationMode = mode;
  if (Animator* a = anim.Get()) a->SetInteger("mode", mode);
}

// Leaves the body free to fall at the drop position but frozen in x and z until DoLevelStart. The
// flags and the vertical offset are cleared before PlaceSlideControl, which reads both.
void PlayerController::PrepareForLevelStart() {
  if (RigidBody* body = rb.Get()) {
    body->SetFreezePosition(true, false, true);
    body->SetKinematic(false);
  }
  SetAnimationMode(kPreparedMode);
  ClearRunEffects();
  playerDied = false;
  playerWon = false;
  slideWidth = resetSlideWidth;
  // The identity rotation removes half turns that StepUpRbPosition left on the body.
  Owner().SetRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
  // The ball visual is brought to the drop position with the body now, not at the first frame:
  // left where the last level ended, its trigger would touch what lies there in the new level
  // (the same end platform, when a won level is replayed) before the first frame moves it.
  PlaceSlideControl();
  // ...and it jumps there: its trigger passes nothing on the way.
  if (SceneObject* ball = playerBall.Get()) {
    if (auto* visualBody = ball->GetComponent<RigidBody>()) visualBody->SetPosition(ball->Position());
  }
  if (CameraRigController* rig = camRig.Get()) rig->StartFollowingY();
  const GameManager* hub = gameManager.Get();
  const LevelController* level = hub != nullptr ? hub->currentLevel.Get() : nullptr;
  SceneObject* control = playerSlideControl.Get();
  if (level != nullptr && control != nullptr && level->ballDropPosition) {
    // Faces the control along the drop direction, the same one DoLevelStart launches along. It
    // turns toward the velocity only gradually, so an old facing would show at the start.
    control->SetRotation(level->ballDropPosition->Rotation());
  }
}

void PlayerController::ClearRunEffects() {
  // The volumes that set these died with the old level without sending their exit.
  preserveVelocity = 0.0f;
  isInSpeedBoost = false;
  speedBoostEndTime = 0.0f;
  preSpeedBoostVelocity = 0.0f;
  isInLava = false;
  activeLavaController.Reset();
  verticalOffsetAmount = 0.0f;
  isJumping = false;
  canJump = false;
  activeJumpSpot.Reset();
  flightHeld = false;
  secondsWithNothingBelow = 0.0f;
  if (CameraRigController* rig = camRig.Get()) rig->disableRotationTracking = false;
}

// Releases the body and gives it its first push. The axes are freed before the velocity is set,
// because a body frozen in x and z could not move along the track.
void PlayerController::DoLevelStart() {
  enableMinimumVelocity = true;
  RigidBody* body = rb.Get();
  if (body != nullptr) body->SetFreezePosition(false, false, false);
  SetAnimationMode(kRunningMode);
  if (PlayerStackController* s = stack.Get()) {
    if (SceneObject* dust = s->dustParticles.Get()) dust->SetActive(true);
  }
  const GameManager* hub = gameManager.Get();
  const LevelController* level = hub != nullptr ? hub->currentLevel.Get() : nullptr;
  if (body != nullptr && level != nullptr && level->ballDropPosition) {
    const bool firstPass = hub->currentLevelLoopIndex == 0;
    const float speed = level->OverrideGlobalStartingVelocity > 0.0f && firstPass
                            ? level->OverrideGlobalStartingVelocity
                            : startingVelocity;
    // Replaces the whole velocity, including any fall speed gathered while waiting at the drop. A
    // level without a drop position gives no push, but the grace period below still starts.
    body->SetVelocity(level->ballDropPosition->Forward() * speed);
  }
  // With a duration of 1, a run started at 12 seconds ignores deaths up to and including 13.
  preventDeathUntil = Time::TimeSinceLevelLoad() + durationToPreventDeath;
}

void PlayerController::OnPlayerDied() {
  const float now = Time::TimeSinceLevelLoad();
  // Deaths in the first moment of a run are ignored, and a player dies only once.
  if (now <= preventDeathUntil || playerDied) return;
  isInLava = false;
  playerDied = true;
  // PrepareForLevelStart clears playerDied but not this time, so it keeps blocking deaths between
  // preparation and DoLevelStart, which sets a new one.
  preventDeathUntil = now + kDeathGraceAfterDeath;
  // A kinematic body makes ApplyVelocityRules return early; otherwise the minimum speed would keep
  // pushing the dead player along.
  if (RigidBody* body = rb.Get()) body->SetKinematic(true);
  SetAnimationMode(kDeadMode);
  if (Animator* a = altAnim.Get()) a->SetInteger("animation", altAnimDieAnimation);
  if (GameManager* hub = gameManager.Get()) {
    hub->PlayAudioEvent(AudioEvent::PlayerLost);
    hub->OnLevelLost();
  }
}

// Repeated calls do nothing, so the level is reported as won once per run. The body stays
// kinematic until DoLevelEndPointCollection releases it for a stack that still has items.
void PlayerController::OnPlayerWon() {
  if (playerWon) return;
  playerWon = true;
  if (RigidBody* body = rb.Get()) body->SetKinematic(true);
  SetAnimationMode(kWonMode);
  if (Animator* a = altAnim.Get()) a->SetInteger("animation", altAnimJumpAnimation);
  if (GameManager* hub = gameManager.Get()) hub->OnLevelWon();
}

void PlayerController::ChangeCanJumpState(bool newState) { canJump = newState; }

// ---- lava ----------------------------------------------------------------------------------

void PlayerController::PlayerEnteredLava(LavaController* lava) {
  GameManager* hub = gameManager.Get();
  if (hub != nullptr) hub->PlayAudioEvent(AudioEvent::LavaHit);
  activeLavaController = lava;
  isInLava = true;
  if (lava != nullptr) {
    // The lava's own sinking speed overwrites the player's value and stays in force afterwards. A
    // null lava leaves the previous speed in use.
    lavaFallVelocity = lava->fallVelocity;
    // The fire follows the steered ball.
    lava->EnableFireTracking(slideAnchor.Get());
  }
  if (hub != nullptr) hub->StartContinuousHaptic();
}

int PlayerController::SunkItemCount() const { return math::RoundHalfToEven(std::fabs(verticalOffsetAmount)); }

// Sinks the column by lowering the shared offset, hides what has gone under, and ends the run when
// nothing is left. PlaceSlideControl applies the new offset later in the same late update, so the
// heights compared here come from before this step.
void PlayerController::DoLavaStep() {
  verticalOffsetAmount -= lavaFallVelocity * Time::DeltaTime();
  // An item counts as under when its centre is at least one unit below the body's position.
  const float floorY = Owner().Position().y - 1.0f;
  PlayerStackController* s = stack.Get();
  SceneObject* ball = playerBall.Get();
  if (ball != nullptr && ball->Position().y <= floorY && ball->ChildCount() > 0) HideItem(ball->Child(0));
  const int count = s != nullptr ? s->activeItemsCount : 0;
  for (int i = 0; i < count; ++i) {
    const StackItemController* slot = s->stackItems[static_cast<size_t>(i)].Get();
    const SceneObject* center = slot != nullptr ? slot->centerPoint.Get() : nullptr;
    if (center != nullptr && center->Position().y <= floorY) HideItem(s->SlotItem(i));
  }
  // The extra one stands for the ball itself. With 2 items, an offset of -2.5 rounds to 2 and the
  // run goes on; just past that it rounds to 3 and the player dies.
  if (SunkItemCount() >= count + 1) {
    // Leaving comes first, so the stack loses its items and the haptic stops before the death.
    // With an empty stack PlayerLeftLava already reports the death, and the second call has no
    // effect.
    PlayerLeftLava(false);
    OnPlayerDied();
  }
}

// Turns the depth reached into lost items. Both sunk and count are read before TriggerStepHit and
// the reset of the offset, so the later tests use the state at the moment of leaving.
void PlayerController::PlayerLeftLava(bool disableFireTracking) {
  isInLava = false;
  const int sunk = SunkItemCount();
  PlayerStackController* s = stack.Get();
  const int count = s != nullptr ? s->activeItemsCount : 0;
  GameManager* hub = gameManager.Get();
  if (count >= 1) {
    // At most the whole stack is lost: an offset of -1.7 with 3 items costs 2, and a depth of 4
    // with 3 items costs 3.
    const int lost = sunk > count ? count : sunk;
    if (lost >= 1) s->TriggerStepHit(lost, kLavaStepHold, false, true, false);
    // Cleared even when nothing was lost, as at -0.4. With an empty stack it is left alone and
    // fades in OnLateUpdate.
    verticalOffsetAmount = 0.0f;
  }
  if (count == 0 && sunk >= 1) {
    OnPlayerDied();
    if (hub != nullptr) hub->StopContinuousHaptic();
    return;
  }
  if (disableFireTracking) {
    if (LavaController* lava = activeLavaController.Get()) lava->DisableFireTracking();
  }
  if (hub != nullptr) hub->StopContinuousHaptic();
}

// ---- animation modes -----------------------------------------------------------------------

bool PlayerController::IsModelInForwardMode() const {
  // The same parity as in StepUpRbPosition: each item means half a turn, so an odd count is the
  // forward case. Without a stack the answer is false.
  const PlayerStackController* s = stack.Get();
  return s != nullptr && s->activeItemsCount % 2 == 1;
}

// The first band in the list that matches both speed and facing decides, so the order matters
// where bands overlap. If none matches, the current mode and its speed settings stay.
void PlayerController::CheckAnimationMode() {
  const GameManager* hub = gameManager.Get();
  if (playerDied || playerWon || hub == nullptr) return;
  if (!hub->levelStarted && !hub->useAlternateSkinForAds) return;
  const float speed = rb ? glm::length(rb->Velocity()) : 0.0f;
  const bool forward = IsModelInForwardMode();
  for (const animationControlCondition& band : animationControlConditions) {
    // The lower limit is included and the upper one is not, so with bands 0 to 3 and 3 to 6 a
    // speed of exactly 3 falls into the second alone.
    if (speed < band.velocityMinimumThreshold || speed >= band.velocityMaximumThreshold) continue;
    if (band.forward != forward) continue;
    // A band that selects the mode already playing keeps the speed settings of the one that set it.
    if (band.animationMode == currentAnimationMode) return;
    currentAnimationMode = band.animationMode;
    useAnimationSpeedMultiplier = band.useSpeedMultiplier;
    currentAnimationSpeedMultiplier = band.speedMultiplier;
    currentVelocityMaximumThreshold = band.velocityMaximumThreshold;
    currentVelocityMinimumThreshold = band.velocityMinimumThreshold;
    Animator* a = anim.Get();
    if (a != nullptr && a->GetInteger("mode") != currentAnimationMode) a->SetInteger("mode", currentAnimationMode);
    return;
  }
}

void PlayerController::UpdateAnimatorSpeed() {
  const GameManager* hub = gameManager.Get();
  Animator* a = anim.Get();
  if (!useAnimationSpeedMultiplier || playerDied || playerWon || a == nullptr) return;
  if (hub != nullptr && hub->useAlternateSkinForAds) return;
  const float speed = rb ? glm::length(rb->Velocity()) : 0.0f;
  const float span = currentVelocityMaximumThreshold - currentVelocityMinimumThreshold;
  // For a band from 2 to 6, speed 5 gives 0.75; with a base of 1 and a multiplier of 0.5 the
  // animator gets 1.375. An empty band would divide by zero and uses 0 instead.
  const float t = span != 0.0f ? math::Clamp01((speed - currentVelocityMinimumThreshold) / span) : 0.0f;
  a->SetFloat("speed", baseSpeedMultiplier + t * currentAnimationSpeedMultiplier);
}

// ---- end-of-level collection ---------------------------------------------------------------

void PlayerController::DoLevelEndPointCollection() {
  if (GameManager* hub = gameManager.Get()) hub->SaveScore();
  const PlayerStackController* s = stack.Get();
  const int n = s != nullptr ? s->activeItemsCount : 0;
  if (n <= 0) {
    DoLastBallPointCollection(0);
    return;
  }
  // Stacks of one or two take a second per item; larger ones share three seconds, so 6 items are
  // collected every 0.5 seconds.
  const float interval = n <= 2 ? 1.0f : kCollectionSeconds / static_cast<float>(n);
  if (RigidBody* body = rb.Get()) {
    // The win left the body kinematic. It is released in y alone, so it can drop between
    // collections without sliding off its place.
    body->SetFreezePosition(true, false, true);
    body->SetKinematic(false);
  }
  for (int i = 0; i < n; ++i) {
    // Unscaled delays keep the sequence going at its own pace when the time scale changes. The
    // indices run from 0 to n - 1, and the final call passes n.
    Tween::DelayedCall(Owner(), interval * static_cast<float>(i), [this, i] { DoSingleBallPointCollection(i); })
        .SetUnscaled();
  }
  Tween::DelayedCall(Owner(), interval * static_cast<float>(n), [this, n] { DoLastBallPointCollection(n); })
      .SetUnscaled();
}

void PlayerController::BurstBallItem() {
  GameManager* hub = gameManager.Get();
  PlayerStackController* s = stack.Get();
  SceneObject* item = s != nullptr ? s->BallItem() : nullptr;
  if (item == nullptr) return;
  // The item is switched off whether or not a burst can be shown; the burst also needs the manager
  // and the camera rig. An item without a mesh controller passes a null material.
  item->SetActive(false);
  const auto* mesh = item->GetComponent<StackItemMeshController>();
  const CameraRigController* rig = camRig.Get();
  if (hub != nullptr && rig != nullptr) {
    hub->ActivateNextBallPointParticle(rig->Owner().Position(), mesh != nullptr ? mesh->DestructMaterial.get() : nullptr);
  }
}

void PlayerController::DoSingleBallPointCollection(int count) {
  GameManager* hub = gameManager.Get();
  if (hub != nullptr) hub->DoHaptic(HapticKind::HeavyImpact);
  // The burst takes the item BallItem returns before TriggerStepHit changes the stack. The body is
  // lifted one unit, and turned by 180 degrees, before the stack gives up one item.
  BurstBallItem();
  StepUpRbPosition(1);
  if (PlayerStackController* s = stack.Get()) s->TriggerStepHit(1, 1.0f, false, true, false);
  if (hub != nullptr) hub->ShowBallPointsCollectionUI(count);
}

void PlayerController::DoLastBallPointCollection(int count) {
  GameManager* hub = gameManager.Get();
  if (hub != nullptr) hub->DoHaptic(HapticKind::HeavyImpact);
  if (RigidBody* body = rb.Get()) {
    // Made kinematic before the axes are freed, so the body has no moment in which it could drift
    // sideways.
    body->SetKinematic(true);
    body->SetFreezePosition(false, false, false);
  }
  if (CameraRigController* rig = camRig.Get()) {
    // Cleared first, so this hold never ends by itself.
    rig->timeToResumeFollowingY = 0.0f;
    rig->StopFollowingY();
  }
  // Must come before the tweens below: they belong to the same owner and would be cancelled too.
  // It also ends a width tween that is still running.
  Tween::KillTarget(Owner());
  Tween::MoveY(Owner(), Owner().Position().y - 1.0f, 0.5f).SetEase(Ease::InOutQuad);
  BurstBallItem();
  if (SceneObject* ball = playerBall.Get()) {
    // The ball visual has a renderer of its own, which BurstBallItem does not switch off.
    if (auto* renderer = ball->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
  }
  if (hub != nullptr) {
    hub->ShowBallPointsCollectionUI(count);
    Tween::DelayedCall(Owner(), 1.0f, [this] {
      // The manager is looked up again when the second has passed, since the pointer from above
      // may no longer be valid by then.
      if (GameManager* h = gameManager.Get()) h->ShowNextLevelUI();
    }).SetUnscaled();
  }
}

}  // namespace rs
