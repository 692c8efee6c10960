/*
 * Moves the camera rig in a fixed sequence on each update: end an expired height hold, place the
 * rig on the shadow ball or the body, ease the camera and rotator offsets, then turn the rig
 * towards the direction of travel. Around that step, other methods set the state it reads, such as
 * the held height or the camera's target offset, or start and stop the rotator's tweens. A missing
 * scene reference skips the part that needs it.
 */
#include "player/CameraRigController.h"

#include "game/GameManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tween.h"
#include "player/PlayerRigLookup.h"

namespace rs {

namespace {
// At 90 degrees in 3 seconds the spin runs at 30 degrees per second, a full turn in 12.
constexpr float kSpinDegrees = 90.0f;
constexpr float kSpinSeconds = 3.0f;
constexpr size_t kPickupsInFlight = 16;
}  // namespace

void CameraRigController::Describe(Fields<CameraRigController>& f) {
  f.Add("target", &CameraRigController::target)
      .Add("cam", &CameraRigController::cam)
      .Add("rotator", &CameraRigController::rotator)
      .Add("ballTracker", &CameraRigController::ballTracker)
      .Add("maxAngularVelocity", &CameraRigController::maxAngularVelocity)
      .Add("baseY", &CameraRigController::baseY)
      .Add("baseZ", &CameraRigController::baseZ)
      .Add("incY", &CameraRigController::incY)
      .Add("incZ", &CameraRigController::incZ)
      .Add("camDistanceLerp", &CameraRigController::camDistanceLerp)
      .Add("cameraDirectionChangeLerp", &CameraRigController::cameraDirectionChangeLerp);
}

void CameraRigController::OnCreate() {
  gameManager = FindComponentOnObject<GameManager>(GetScene(), "GameManager");
  if (RigidBody* body = target.Get()) body->SetMaxAngularVelocity(maxAngularVelocity);
  if (SceneObject* r = rotator.Get()) defaultRotatorRotation = r->Rotation();
  // Taken pickups fly into the tracker for a moment each; a few may be on their way at once.
  if (SceneObject* tracker = ballTracker.Get()) tracker->ReserveChildren(tracker->ChildCount() + kPickupsInFlight);
}

void CameraRigController::UpdateCameraRigPosition() {
  const float now = Time::TimeSinceLevelLoad();
  const float dt = Time::DeltaTime();
  if (timeToResumeFollowingY > 0.0f && now >= timeToResumeFollowingY) {
    dontFollowY = false;
    timeToResumeFollowingY = 0.0f;
  }

  RigidBody* body = target.Get();
  Vec3 position = Owner().Position();
  // An active shadow ball takes precedence over the body; with neither, the rig starts from its
  // own position.
  if (SceneObject* shadow = ActiveShadowBall(gameManager.Get())) {
    position = shadow->Position();
  } else if (body != nullptr) {
    position = body->Owner().Position();
  }
  if (dontFollowY) position.y = lastY;
  Owner().SetPosition(position);

  if (SceneObject* c = cam.Get()) {
    // The rate times the frame time is the fraction of the gap closed this frame: a rate of 0.5 at
    // 0.02 s closes 1 percent.
    c->SetLocalPosition(math::Lerp(c->LocalPosition(), targetCamPosition, camDistanceLerp * dt));
  }
  if (SceneObject* r = rotator.Get()) {
    r->SetLocalPosition(math::Lerp(r->LocalPosition(), Vec3{0.0f}, camDistanceLerp * dt));
  }

  if (!disableRotationTracking && body != nullptr) {
    // Normalizing before dropping y makes a steep fall steer less: velocity (3, -4, 0) pulls
    // towards (0.6, 0, 0), not towards a full-length heading.
    const Vec3 n = math::Normalize(body->Velocity());
    const Vec3 forward = math::Lerp(Owner().Forward(), Vec3{n.x, 0.0f, n.z}, cameraDirectionChangeLerp * dt);
    // A body falling straight down (or at rest) gives no heading: the rig keeps the one it has
    // rather than snapping to the world's forward.
    if (glm::length(forward) > math::kEpsilon) Owner().SetForward(forward);
  }
}

void CameraRigController::SetStackHeight(int height) {
  const float h = static_cast<float>(height);
  // With the default fields, height 4 gives (0, 5.5, -11.375). The camera does not jump there; the
  // update eases towards it.
  targetCamPosition = Vec3{0.0f, baseY + incY * h, baseZ + incZ * h};
}

void CameraRigController::TriggerStepHit(int stepCount, float secondsToNotFollowY) {
  if (secondsToNotFollowY > 0.0f) {
    timeToResumeFollowingY = Time::TimeSinceLevelLoad() + secondsToNotFollowY;
    // During a hold only the deadline moves; taking the height again would shift the rig to the
    // ball's present height.
    if (!dontFollowY) StopFollowingY();
    return;
  }
  // With no hold wanted, following resumes at once and the rotator absorbs the jump: two steps on
  // an offset of -0.5 make it -2.5.
  dontFollowY = false;
  if (SceneObject* r = rotator.Get()) {
    Tween::KillTarget(*r);
    // The rig jumps up with the body; pushing the rotator down by the same amount lets the
    // camera rise smoothly as the offset eases back to zero.
    r->SetLocalPosition(Vec3{0.0f, r->LocalPosition().y - static_cast<float>(stepCount), 0.0f});
  }
}

void CameraRigController::SuspendFollowingY(float duration) {
  timeToResumeFollowingY = Time::TimeSinceLevelLoad() + duration;
  if (!dontFollowY) StopFollowingY();
}

void CameraRigController::StopFollowingY() {
  dontFollowY = true;
  if (SceneObject* shadow = ActiveShadowBall(gameManager.Get())) {
    lastY = shadow->Position().y;
  } else if (RigidBody* body = target.Get()) {
    lastY = body->Position().y;
  }
}

void CameraRigController::StartFollowingY() { dontFollowY = false; }

void CameraRigController::DoCameraRotationLoop() {
  SceneObject* r = rotator.Get();
  if (r == nullptr) return;
  Tween::KillTarget(*r);
  // Each finished turn starts the next, and unscaled time keeps the spin going when game time is
  // slowed or stopped.
  Tween::Turn(*r, Vec3{0.0f, kSpinDegrees, 0.0f}, kSpinSeconds)
      .SetEase(Ease::Linear)
      .SetUnscaled()
      .OnComplete([this] { DoCameraRotationLoop(); });
}

void CameraRigController::ResetRig() {
  SceneObject* r = rotator.Get();
  if (r == nullptr) return;
  // The spin has to end first; a live turn would write over the restored rotation.
  Tween::KillTarget(*r);
  r->SetLocalRotation(defaultRotatorRotation);
}

void CameraRigController::SetRotationTrackingState(bool enabled) { disableRotationTracking = enabled; }

void CameraRigController::SetCameraRotation(SceneObject* rotation) { (void)rotation; }

void CameraRigController::DoCameraRotation(SceneObject* rotationDirection, float rotationTime,
                                           EaseCurve rotationEase) {
  (void)rotationDirection;
  (void)rotationTime;
  (void)rotationEase;
}

}  // namespace rs
