#pragma once
#include "platform/physics/TriggerStepListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenHandle.h"
#include "player/TriggerEntryQueue.h"

#include <vector>

namespace rs {

class Animator;
class CameraRigController;
class Collider;
class DirectionCorrectionController;
class GameManager;
class JumpSpotController;
class LavaController;
class PlayerStackController;
class PositionCorrectionController;
class RigidBody;

/// A speed band: selects the character's animation mode while the body's speed lies in
/// [velocityMinimumThreshold, velocityMaximumThreshold) and the forward-mode test gives `forward`.
struct animationControlCondition {
  static constexpr const char* kRecordName = "animationControlCondition";
  static void Describe(Fields<animationControlCondition>& f);

  float velocityMinimumThreshold = 0.0f;
  float velocityMaximumThreshold = 0.0f;
  bool forward = false;
  int animationMode = 0;
  bool useSpeedMultiplier = false;
  float speedMultiplier = 0.0f;
};

/// The player's physics body (on "player"): velocity rules every physics step, steering every
/// frame, the slide control, ball visual, stack and camera placement late every frame, and the
/// player's states (prepared, running, in lava, dead, won) with the character's animation modes.
/// Speeds are world units per second; "now" is seconds since level load unless said otherwise.
class PlayerController : public Component, public TriggerStepListener {
  RS_COMPONENT(PlayerController)

 public:
  static void Describe(Fields<PlayerController>& f);

  Ref<RigidBody> rb;
  Ref<Animator> anim;
  Ref<Animator> altAnim;
  int altAnimDieAnimation = 8;
  int altAnimJumpAnimation = 3;
  std::vector<animationControlCondition> animationControlConditions;
  int currentAnimationMode = 0;
  bool canJump = false;
  bool isJumping = false;
  /// Half-width of the steering range, world units.
  float slideWidth = 1.0f;
  float resetSlideWidth = 1.0f;
  Ref<JumpSpotController> activeJumpSpot;
  Ref<DirectionCorrectionController> courseCorrection;
  Ref<PositionCorrectionController> positionCorrection;
  Ref<GameManager> gameManager;
  Ref<PlayerStackController> stack;
  Ref<SceneObject> playerSlideControl;
  Ref<SceneObject> slideAnchor;
  Ref<SceneObject> slideAnchorAlwaysUp;
  std::vector<Ref<SceneObject>> raycastOrigins;
  Ref<SceneObject> playerBall;
  Ref<CameraRigController> camRig;
  float touchMovementMultiplier = 0.3f;
  float slideAnchorPositionLerp = 0.25f;
  float touchStartX = 0.0f;
  float ballStartX = 0.0f;
  /// Seconds between animation-mode checks.
  float animationModeCheckFrequency = 0.1f;
  float nextAnimationModeCheckTime = 0.0f;
  bool useAnimationSpeedMultiplier = false;
  float currentAnimationSpeedMultiplier = 0.0f;
  float currentVelocityMinimumThreshold = 0.0f;
  float currentVelocityMaximumThreshold = 0.0f;
  float baseSpeedMultiplier = 1.0f;
  float slideControlYPositionPadding = 0.05f;
  bool playerDied = false;
  bool playerWon = false;
  /// Vertical offset of the slide control, world units (negative after a pickup, in lava).
  float verticalOffsetAmount = 0.0f;
  /// Reference screen width, pixels.
  float referenceWidth = 1242.0f;
  float widthRatio = 1.0f;
  bool isInSpeedBoost = false;
  float preSpeedBoostVelocity = 0.0f;
  /// End of the running boost, real seconds since start-up.
  float speedBoostEndTime = 0.0f;
  float minimumVelocity = 1.0f;
  bool enableMinimumVelocity = true;
  float startingVelocity = 3.0f;
  float lavaFallVelocity = 1.0f;
  bool isInLava = false;
  Ref<LavaController> activeLavaController;
  float preserveVelocity = 0.0f;
  float preventDeathUntil = 0.0f;
  float durationToPreventDeath = 1.0f;
  /// The fall rule: a running body this many world units below the level's lowest track collider
  /// has left the track for good and dies (once the grace period is over)...
  float fallDeathMargin = 3.0f;
  /// ...and so does one with nothing solid anywhere below it for longer than this many seconds
  /// while no jump, trampoline or elevator holds it.
  float nothingBelowDeathSeconds = 1.5f;
  /// Seconds the body has had nothing below it, counted in physics steps.
  float secondsWithNothingBelow = 0.0f;
  /// A jump pad or trampoline has thrown the body: the nothing-below clock stands still until it
  /// next touches something solid.
  bool flightHeld = false;

  // ---- motion ----
  /// Adds `velocityAdd` to the speed for `duration` real seconds (time scale ignored).
  void DoSpeedBoost(float velocityAdd, float duration);
  void StartPreserveVelocity();
  void StopPreserveVelocity();
  /// Lifts the body by `stepCount` units; odd counts up to 13 also turn it 180 degrees.
  void StepUpRbPosition(int stepCount);
  void LockPlayerXZ(bool locked);
  /// Called by what throws the ball (jump pads, trampolines): a flight over open ground is not a
  /// fall, until the body next touches something solid.
  void HoldInFlight() { flightHeld = true; }

  // ---- states ----
  void PrepareForLevelStart();
  void DoLevelStart();
  void OnPlayerDied();
  void OnPlayerWon();
  void PlayerEnteredLava(LavaController* lava);
  void PlayerLeftLava(bool disableFireTracking);
  void ChangeCanJumpState(bool newState);
  /// Cashes in the column after a win (one ball after the other).
  void DoLevelEndPointCollection();

  // ---- steering ----
  /// Animates slideWidth to `to` over `duration` seconds, ease InOutQuad.
  void TweenSliderWidth(float to, float duration);
  void AddToVerticalOffset(float amountToAdd);

  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnPhysicsStep() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnCollision(const Collision& collision) override;
  /// The body's own collider touching course correctors, flippers, height locks, position
  /// correctors, curve boundaries and minimum-velocity volumes (first match acts). Volumes
  /// touched in the same physics step all act, in that order too.
  void OnTriggerEntry(Collider& other) override;
  void OnTriggerEntriesDelivered() override;
  void OnTriggerExit(Collider& other) override;
  /// Only the volumes listed above are heard.
  bool HearsTriggerOf(const Collider& other) const override;
  void OnDisable() override;

 private:
  void ApplyVelocityRules();
  void DoCourseCorrection(const DirectionCorrectionController& corrector);
  void DoPositionCorrection(const PositionCorrectionController& corrector);
  void ApplyBodyEntry(Collider& other);
  void CheckFallenOffTrack();
  bool HasNothingBelow() const;
  /// Level preparation: what the last run's volumes and boosts left on the player ends here,
  /// whether or not their volumes lived to send an exit.
  void ClearRunEffects();
  void CheckSpeedBoostEnd();
  void UpdateTestModeTimer();
  void ReadSteering();
  void UpdateAnimatorSpeed();
  void CheckAnimationMode();
  bool IsModelInForwardMode() const;
  void SetSliderWidth(float width);
  void DoLavaStep();
  void PlaceSlideControl();
  void PlaceStackAndCamera();
  void SetAnimationMode(int mode);
  /// Hides the ball item and plays its burst at the camera rig.
  void BurstBallItem();
  void DoSingleBallPointCollection(int count);
  void DoLastBallPointCollection(int count);
  int SunkItemCount() const;

  TweenHandle widthTween_;
  TriggerEntryQueue bodyEntries_;
};

}  // namespace rs
