/*
 * Turns drag input and physics speed into the motion of a rolling ball with a stack riding on it.
 * The physics step corrects the body's velocity and then looks for a fall; the frame update moves
 * slideAnchor sideways with the drag; the late update carries the resulting positions on to the
 * slide control, the stack and the camera rig. These steps share verticalOffsetAmount, which
 * shifts the slide control up or down, and the playerDied and playerWon flags, which stop steering
 * and the fall check. OnCreate has to run first, because it fetches the references that the later
 * steps use.
 */
#include "player/PlayerController.h"

#include "game/GameManager.h"
#include "level/LevelController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"
#include "player/CameraRigController.h"
#include "player/CurveSmootherController.h"
#include "player/GroundProbe.h"
#include "player/PlayerRigLookup.h"
#include "player/PlayerStackController.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {
constexpr float kSlideForwardLerp = 0.1f;
// Degrees the ball visual turns per late update for each unit of speed: at speed 4 it turns 14
// degrees.
constexpr float kBallRollDegreesPerSpeed = 3.5f;
constexpr float kVerticalOffsetDecay = 0.75f;

}  // namespace

// The strings are the keys under which a band's values are found in scene data, so renaming one
// detaches existing data from its field.
void animationControlCondition::Describe(Fields<animationControlCondition>& f) {
  f.Add("velocityMinimumThreshold", &animationControlCondition::velocityMinimumThreshold)
      .Add("velocityMaximumThreshold", &animationControlCondition::velocityMaximumThreshold)
      .Add("forward", &animationControlCondition::forward)
      .Add("animationMode", &animationControlCondition::animationMode)
      .Add("useSpeedMultiplier", &animationControlCondition::useSpeedMultiplier)
      .Add("speedMultiplier", &animationControlCondition::speedMultiplier);
}

// The references rb, gameManager, stack and camRig are absent from this list because OnCreate
// looks them up. resetSlideWidth is absent too, since it is copied from slideWidth.
void PlayerController::Describe(Fields<PlayerController>& f) {
  f.Add("anim", &PlayerController::anim)
      .Add("altAnim", &PlayerController::altAnim)
      .Add("altAnimDieAnimation", &PlayerController::altAnimDieAnimation)
      .Add("altAnimJumpAnimation", &PlayerController::altAnimJumpAnimation)
      .Add("animationControlConditions", &PlayerController::animationControlConditions)
      .Add("isJumping", &PlayerController::isJumping)
      .Add("slideWidth", &PlayerController::slideWidth)
      .Add("playerSlideControl", &PlayerController::playerSlideControl)
      .Add("slideAnchor", &PlayerController::slideAnchor)
      .Add("slideAnchorAlwaysUp", &PlayerController::slideAnchorAlwaysUp)
      .Add("raycastOrigins", &PlayerController::raycastOrigins)
      .Add("playerBall", &PlayerController::playerBall)
      .Add("touchMovementMultiplier", &PlayerController::touchMovementMultiplier)
      .Add("slideAnchorPositionLerp", &PlayerController::slideAnchorPositionLerp)
      .Add("animationModeCheckFrequency", &PlayerController::animationModeCheckFrequency)
      .Add("baseSpeedMultiplier", &PlayerController::baseSpeedMultiplier)
      .Add("slideControlYPositionPadding", &PlayerController::slideControlYPositionPadding)
      .Add("referenceWidth", &PlayerController::referenceWidth)
      .Add("minimumVelocity", &PlayerController::minimumVelocity)
      .Add("enableMinimumVelocity", &PlayerController::enableMinimumVelocity)
      .Add("startingVelocity", &PlayerController::startingVelocity)
      .Add("lavaFallVelocity", &PlayerController::lavaFallVelocity)
      .Add("durationToPreventDeath", &PlayerController::durationToPreventDeath)
      .Add("fallDeathMargin", &PlayerController::fallDeathMargin)
      .Add("nothingBelowDeathSeconds", &PlayerController::nothingBelowDeathSeconds);
}

// ---- life cycle ---------------------------------------------------------------------------

void PlayerController::OnCreate() {
  rb = GetComponent<RigidBody>();
  Scene* scene = GetScene();
  // These lookups depend on the exact object names in the scene. A missing stack or camera rig is
  // not logged, and the code that uses them tests for null and goes on without them.
  gameManager = FindComponentOnObject<GameManager>(scene, "GameManager");
  stack = FindComponentOnObject<PlayerStackController>(scene, "playerStack");
  camRig = FindComponentOnObject<CameraRigController>(scene, "CameraRig");
  if (!rb) log::error("{}: PlayerController needs a RigidBody on its object", Owner().Path());
  if (!gameManager) log::error("{}: no GameManager in the scene", Owner().Path());
  // Keeps the width loaded from the scene, because TweenSliderWidth overwrites slideWidth during a
  // run and PrepareForLevelStart needs the original to restore it.
  resetSlideWidth = slideWidth;
}

void PlayerController::OnBeforeFirstFrame() {
  const int width = Input::ScreenWidth();
  if (width > 0) {
    // Makes a drag count by its share of the screen instead of by pixels. With a reference of
    // 1242, a screen 621 pixels wide gives 2, so half as many pixels steer equally far. A width of
    // zero would divide by zero, hence the test.
    widthRatio = referenceWidth / static_cast<float>(width);
  } else {
    log::error("{}: screen width is {}; steering keeps a width ratio of {}", Owner().Path(), width, widthRatio);
  }
  if (PlayerStackController* s = stack.Get()) s->SetActiveItemsCount(0);
}

// A touch on anything not tagged CantTouchThis counts as landing: it restarts the nothing-below
// clock that flightHeld had stopped and, after a jump, lets the camera follow the height again.
// Tagged objects return first, so brushing one leaves the jump running.
void PlayerController::OnCollision(const Collision& collision) {
  const Collider* other = collision.collider.Get();
  if (other != nullptr && other->Owner().CompareTag("CantTouchThis")) return;
  flightHeld = false;
  if (!isJumping) return;
  isJumping = false;
  if (CameraRigController* rig = camRig.Get()) rig->StartFollowingY();
}

// ---- velocity rules (every physics step) ----------------------------------------------------

void PlayerController::OnPhysicsStep() {
  // The velocity is corrected before the fall check, because a death there makes the body
  // kinematic.
  ApplyVelocityRules();
  CheckFallenOffTrack();
}

// Two separate rules end a run here: being too far below the lowest track piece, and having
// nothing below for too long. OnPlayerDied may ignore the call during the grace period; the check
// then simply repeats on the next physics step.
void PlayerController::CheckFallenOffTrack() {
  const GameManager* hub = gameManager.Get();
  RigidBody* body = rb.Get();
  // A kinematic body (dead, won, riding an elevator) is placed by code, not falling.
  if (hub == nullptr || body == nullptr || !hub->levelStarted || playerDied || playerWon || body->IsKinematic()) {
    secondsWithNothingBelow = 0.0f;
    return;
  }
  const LevelController* level = hub->currentLevel.Get();
  // With lowestTrackY at 10 and a margin of 3, the body dies once its y is below 7. A level
  // without a track floor skips this rule and relies on the clock below.
  if (level != nullptr && level->hasTrackFloor && body->Position().y < level->lowestTrackY - fallDeathMargin) {
    OnPlayerDied();
    return;
  }
  // One step with ground below, or a jump or held flight, sets the clock back to zero, so separate
  // short gaps do not add up.
  if (isJumping || flightHeld || !HasNothingBelow()) {
    secondsWithNothingBelow = 0.0f;
    return;
  }
  secondsWithNothingBelow += Time::FixedDeltaTime();
  // A limit of zero or less switches this rule off; the clock still counts but has no effect.
  if (nothingBelowDeathSeconds > 0.0f && secondsWithNothingBelow > nothingBelowDeathSeconds) OnPlayerDied();
}

bool PlayerController::HasNothingBelow() const {
  const auto* sphere = Owner().GetComponent<SphereCollider>();
  const Vec3 scale = Owner().LossyScale();
  // The collider's radius is scaled by the largest axis: radius 0.5 at scale (1, 2, 1) gives 1.0.
  // Without a sphere collider, 0.5 world units stand in.
  const float radius = sphere != nullptr ? sphere->Radius() * std::max({scale.x, scale.y, scale.z}) : 0.5f;
  // The probe distance is unlimited, so ground at any depth counts and a long drop onto lower
  // track does not run the clock.
  return !GroundProbe::HasGround(Owner().Position(), radius * GroundProbe::kSpreadOfRadius, kInfiniteDistance);
}

// Sets a floor and then a ceiling on the speed while keeping the direction of motion. The ceiling
// comes last, so it also limits a preserved speed or a minimum that is set higher than the
// maximum.
void PlayerController::ApplyVelocityRules() {
  RigidBody* body = rb.Get();
  if (body == nullptr || body->IsKinematic()) return;
  const Vec3 before = body->Velocity();
  Vec3 v = before;
  const float speed = glm::length(v);
  const Vec3 n = math::Normalize(v);

  const GameManager* hub = gameManager.Get();
  const LevelController* level = hub != nullptr ? hub->currentLevel.Get() : nullptr;
  // The level's own minimum and maximum hold just for loop index 0; on later loops the player's
  // minimumVelocity applies and there is no ceiling.
  const bool firstPass = hub != nullptr && hub->currentLevelLoopIndex == 0;

  // A body held still horizontally (waiting at the drop position, or being cashed in on the end
  // platform) only falls: holding a speed would push it all into y and float it up.
  const bool horizontallyFrozen = body->FreezePositionX() && body->FreezePositionZ();
  if (!horizontallyFrozen && !playerWon) {
    // The first rule that applies shuts out the rest. A preserved speed is forced in both
    // directions, slowing the body as well as speeding it up, while the two minimums only raise
    // it. A level minimum replaces minimumVelocity even when it is the lower of the two.
    if (preserveVelocity > 0.0f) {
      v = n * preserveVelocity;
    } else if (level != nullptr && level->OverrideGlobalMinimumVelocity > 0.0f && firstPass) {
      if (speed < level->OverrideGlobalMinimumVelocity) v = n * level->OverrideGlobalMinimumVelocity;
    } else if (speed < minimumVelocity) {
      v = n * minimumVelocity;
    }
  }

  if (level != nullptr && level->MaximumVelocity > 0.0f && firstPass) {
    // Only x and z are measured, so a fast vertical drop does not trigger the ceiling by itself.
    const float horizontal = glm::length(Vec3{v.x, 0.0f, v.z});
    if (horizontal > level->MaximumVelocity) v = math::Normalize(v) * level->MaximumVelocity;
  }
  if (v != before) body->SetVelocity(v);
}

// Raises the speed along the current direction and remembers the speed from before. At speed 5
// with 3 added the body runs at 8, and CheckSpeedBoostEnd brings it back to 5 when the time is
// over.
void PlayerController::DoSpeedBoost(float velocityAdd, float duration) {
  RigidBody* body = rb.Get();
  if (body == nullptr) return;
  const Vec3 v = body->Velocity();
  isInSpeedBoost = true;
  preSpeedBoostVelocity = glm::length(v);
  body->SetVelocity(math::Normalize(v) * (preSpeedBoostVelocity + velocityAdd));
  speedBoostEndTime = static_cast<float>(Time::RealtimeSinceStartup()) + duration;
}

void PlayerController::CheckSpeedBoostEnd() {
  if (!isInSpeedBoost || speedBoostEndTime > static_cast<float>(Time::RealtimeSinceStartup())) return;
  // The boost is marked as finished before the body is looked up, so the end is handled once even
  // when the body is gone.
  speedBoostEndTime = 0.0f;
  isInSpeedBoost = false;
  RigidBody* body = rb.Get();
  if (body == nullptr) return;
  // A body that has become slower than before the boost keeps its speed.
  const Vec3 v = body->Velocity();
  if (glm::length(v) > preSpeedBoostVelocity) body->SetVelocity(math::Normalize(v) * preSpeedBoostVelocity);
}

// Captures the current speed for ApplyVelocityRules to hold. A body at rest stores zero, which is
// also the value for "off", so nothing is held then.
void PlayerController::StartPreserveVelocity() {
  if (RigidBody* body = rb.Get()) preserveVelocity = glm::length(body->Velocity());
}

void PlayerController::StopPreserveVelocity() { preserveVelocity = 0.0f; }

void PlayerController::StepUpRbPosition(int stepCount) {
  SceneObject& body = Owner();
  body.Translate(Vec3{0.0f, static_cast<float>(stepCount), 0.0f});
  // The stack's slots alternate their facing by the same parity, so the column stays aligned.
  const bool turns = stepCount >= 1 && stepCount <= 13 && stepCount % 2 == 1;
  if (turns) body.SetLocalRotation(body.LocalRotation() * math::AngleAxis(180.0f, math::kUp));
}

// The y axis stays free, so a locked body can still fall. ApplyVelocityRules recognises this lock
// and stops enforcing a minimum speed while it lasts.
void PlayerController::LockPlayerXZ(bool locked) {
  if (RigidBody* body = rb.Get()) body->SetFreezePosition(locked, false, locked);
}

// ---- every frame ---------------------------------------------------------------------------

void PlayerController::OnUpdate() {
  GameManager* hub = gameManager.Get();
  // UpdateTestModeTimer and ReadSteering dereference gameManager without a test of their own and
  // rely on this one.
  if (hub == nullptr || !hub->AllowPlayerUpdate()) return;
  UpdateTestModeTimer();
  ReadSteering();
  const float now = Time::TimeSinceLevelLoad();
  // The mode check runs at intervals, but the animator speed is updated on each pass. The check
  // comes first, so a newly chosen band's thresholds already apply in the same frame.
  if (now >= nextAnimationModeCheckTime) {
    nextAnimationModeCheckTime = now + animationModeCheckFrequency;
    CheckAnimationMode();
  }
  UpdateAnimatorSpeed();
  CheckSpeedBoostEnd();
}

void PlayerController::UpdateTestModeTimer() {
  GameManager& hub = *gameManager;
  TextLabel* label = hub.timerText.Get();
  if (!hub.enableTestMode || !hub.levelStarted || label == nullptr) return;
  // Shows half the elapsed seconds, with ties going to the even number: 5 seconds give 2.5 and
  // show 2, 7 seconds give 3.5 and show 4.
  const int shown = math::RoundHalfToEven((Time::TimeSinceLevelLoad() - hub.levelStartTime) * 0.5f);
  // Short decimal strings stay in the string's own buffer: no allocation per frame.
  std::string text = std::to_string(shown);
  if (label->Text() != text) label->SetText(std::move(text));
}

// A press stores where the pointer and the anchor were, and a held pointer then steers relative to
// that pair. The anchor therefore does not jump to the finger when the screen is touched.
void PlayerController::ReadSteering() {
  GameManager& hub = *gameManager;
  SceneObject* anchor = slideAnchor.Get();
  const Vec2 pointer = Input::PointerPosition();
  // Only presses whose y is at most half the screen height start a level or set a new steering
  // origin.
  if (Input::PointerPressed() && pointer.y <= static_cast<float>(Input::ScreenHeight() / 2)) {
    if (!hub.levelStarted && !hub.UIOpen) hub.StartLevelPlay();
    touchStartX = pointer.x;
    if (anchor != nullptr) ballStartX = anchor->LocalPosition().x;
  }
  if (!Input::PointerHeld() || playerDied || playerWon || anchor == nullptr) return;

  // For a pointer 100 pixels right of the start, a multiplier of 0.3, a frame of 0.02 s and a
  // width ratio of 1, the target is 0.6 right of ballStartX. With a lerp of 0.25, an anchor still
  // at ballStartX moves 0.15 in this frame.
  const float target =
      ballStartX - (touchStartX - pointer.x) * touchMovementMultiplier * Time::DeltaTime() * widthRatio;
  const Vec3 local = anchor->LocalPosition();
  Vec3 next = math::Lerp(local, Vec3{target, local.y, local.z}, slideAnchorPositionLerp);
  if (std::fabs(next.x) >= slideWidth) {
    next.x = math::Clamp(next.x, -slideWidth, slideWidth);
    // A finger that keeps going past the edge starts steering back as soon as it reverses.
    touchStartX = pointer.x;
    ballStartX = next.x;
  }
  anchor->SetLocalPosition(next);
}

void PlayerController::TweenSliderWidth(float to, float duration) {
  // The latest width change wins; two tweens would fight over the same value.
  widthTween_.Kill();
  // Each tween step goes through SetSliderWidth, not straight into the field, so a narrowing range
  // takes the anchor along with it.
  widthTween_ = Tween::Float(Owner(), slideWidth, to, duration, [this](float width) { SetSliderWidth(width); })
                    .SetEase(Ease::InOutQuad);
}

void PlayerController::SetSliderWidth(float width) {
  slideWidth = width;
  SceneObject* anchor = slideAnchor.Get();
  if (anchor == nullptr) return;
  Vec3 local = anchor->LocalPosition();
  // Widening leaves the anchor where it is; narrowing pulls it to the new edge. With the anchor at
  // -0.9 and a new width of 0.6 it ends at -0.6.
  if (slideWidth < std::fabs(local.x)) {
    local.x = math::Clamp(local.x, -slideWidth, slideWidth);
    anchor->SetLocalPosition(local);
  }
}

// Amounts add up if several arrive before the offset has faded. OnLateUpdate shrinks the sum, and
// PlaceSlideControl applies it to the height.
void PlayerController::AddToVerticalOffset(float amountToAdd) { verticalOffsetAmount += amountToAdd; }

// ---- late in every frame -------------------------------------------------------------------

void PlayerController::OnLateUpdate() {
  // In lava the offset measures how deep the ball has sunk, so it must not fade; the decay resumes
  // once isInLava is cleared.
  if (isInLava) {
    DoLavaStep();
  } else if (verticalOffsetAmount != 0.0f) {
    // The lerp yields a quarter of the offset, so three quarters remain after each frame: -1
    // becomes -0.75, then -0.5625.
    verticalOffsetAmount = verticalOffsetAmount - math::Lerp(verticalOffsetAmount, 0.0f, kVerticalOffsetDecay);
  }
  SceneObject* anchor = slideAnchor.Get();
  CameraRigController* rig = camRig.Get();
  if (rig != nullptr && anchor != nullptr) {
    if (SceneObject* tracker = rig->ballTracker.Get()) {
      const Vec3 a = anchor->Position();
      // The camera's tracker takes its sideways position from the steered anchor but its height
      // from the body.
      tracker->SetPosition(Vec3{a.x, Owner().Position().y, a.z});
    }
  }
  const GameManager* hub = gameManager.Get();
  if (CurveSmootherController* smoother = hub != nullptr ? hub->activeCurveSmoother.Get() : nullptr) {
    // Has to come before PlaceSlideControl, which puts the slide control at the active shadow ball
    // when there is one.
    smoother->UpdateShadowBall();
  }
  PlaceSlideControl();
  // With the UI open the slide control still follows the body, but the stack and the camera stay
  // where they are.
  if (hub != nullptr && hub->UIOpen) return;
  PlaceStackAndCamera();
}

void PlayerController::PlaceSlideControl() {
  SceneObject* control = playerSlideControl.Get();
  if (control == nullptr) return;
  const SceneObject* shadow = ActiveShadowBall(gameManager.Get());
  const Vec3 source = shadow != nullptr ? shadow->Position() : Owner().Position();
  control->SetPosition(Vec3{source.x, source.y + slideControlYPositionPadding + verticalOffsetAmount, source.z});

  const GameManager* hub = gameManager.Get();
  // The position above is set even after a win or with the UI open; from here on, turning and
  // rolling stop.
  if (playerWon || (hub != nullptr && hub->UIOpen)) return;
  const Vec3 velocity = rb ? rb->Velocity() : Vec3{0.0f};
  // The velocity is not normalized, so a faster ball turns the control more quickly. At speed 9
  // the old facing and the velocity both weigh 0.9; at speed 1 it is 0.9 against 0.1.
  const Vec3 forward = math::Lerp(control->Forward(), velocity, kSlideForwardLerp);
  // With no motion there is no direction to face: keep the current one.
  if (glm::length(forward) > math::kEpsilon) control->SetForward(forward);
  if (SceneObject* ball = playerBall.Get()) {
    const float degrees = glm::length(velocity) * kBallRollDegreesPerSpeed;
    ball->SetLocalRotation(ball->LocalRotation() * math::AngleAxis(degrees, math::kRight));
  }
  // Despite its name this is a scene object, not the level. It copies the control's rotation and
  // then drops the pitch, so it stays level on slopes while keeping yaw and roll.
  if (SceneObject* level = slideAnchorAlwaysUp.Get()) {
    level->SetRotation(control->Rotation());
    const Vec3 euler = level->EulerAngles();
    level->SetEulerAngles(Vec3{0.0f, euler.y, euler.z});
  }
}

void PlayerController::PlaceStackAndCamera() {
  PlayerStackController* s = stack.Get();
  SceneObject* ball = playerBall.Get();
  if (s != nullptr && ball != nullptr) {
    // The stack takes the ball visual's position, not the body's, and so includes the steering.
    s->Owner().SetPosition(ball->Position());
    s->SetMeshRotations(ball, rb.Get(), ball);
    SceneObject* container = s->playerModelContainer.Get();
    SceneObject* upright = slideAnchorAlwaysUp.Get();
    if (container != nullptr && upright != nullptr) container->SetForward(upright->Forward());
  }
  // The camera comes last, after the tracker, the ball and the stack have been given this frame's
  // positions.
  if (CameraRigController* rig = camRig.Get()) rig->UpdateCameraRigPosition();
}

}  // namespace rs
