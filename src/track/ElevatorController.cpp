/*
 * Runs one ride as a chain of steps. Entering the pad stores the ball's body, OnUpdate watches its
 * path until it passes close to the platform's centre, and CaptureBall then makes it kinematic,
 * hangs it under the platform and starts the move. The move's completion calls ElevatorComplete,
 * which undoes the capture and launches the ball. `playerIsCaptured` is not cleared on release, so
 * the watching ends for good.
 */
#include "track/ElevatorController.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "player/PlayerController.h"
#include "track/PadFlash.h"

namespace rs {

namespace {
constexpr float kPadLightSeconds = 1.0f;
constexpr float kPadFadeSeconds = 3.0f;
constexpr float kSamePlaceDistance = 1e-5f;
}  // namespace

void ElevatorController::Describe(Fields<ElevatorController>& f) {
  using C = ElevatorController;
  f.Add("startPosition", &C::startPosition)
      .Add("endPosition", &C::endPosition)
      .Add("playerLockedPosition", &C::playerLockedPosition)
      .Add("elevatorPlatform", &C::elevatorPlatform)
      .Add("releaseVelocity", &C::releaseVelocity)
      .Range(0)
      .Add("pad", &C::pad)
      .Add("elevatorDuration", &C::elevatorDuration)
      .Range(0);
}

void ElevatorController::OnBeforeFirstFrame() { PadFlash::Prepare(pad.Get()); }

void ElevatorController::OnTriggerEntry(Collider& other) {
  if (other.Owner().GetComponent<PlayerController>() == nullptr) return;
  playerIsOnPad = true;
  player = other.Owner().GetComponent<RigidBody>();
  // Starts the path at the point of entry; otherwise the first check would measure from an old
  // position.
  if (player) lastBallPosition_ = player->Position();
  PadFlash::To(pad.Get(), ColorRGBA::White(), kPadLightSeconds, Ease::InQuad);
}

void ElevatorController::OnTriggerExit(Collider& other) {
  if (other.Owner().GetComponent<PlayerController>() == nullptr) return;
  // `player` is kept because the end of the ride still needs the body.
  playerIsOnPad = false;
}

void ElevatorController::OnUpdate() {
  if (!playerIsOnPad || playerIsCaptured) return;
  RigidBody* body = player.Get();
  const SceneObject* platform = elevatorPlatform.Get();
  if (body == nullptr || platform == nullptr) return;
  const Vec3 from = lastBallPosition_;
  lastBallPosition_ = body->Position();
  // Judges the whole move since the last frame, so a fast ball that jumps from one side of the
  // centre to the other still counts.
  if (PadFlash::HorizontalPassDistance(from, lastBallPosition_, platform->Position()) > minPlayerCaptureDistance) return;
  CaptureBall(*body);
}

void ElevatorController::CaptureBall(RigidBody& body) {
  playerIsCaptured = true;
  body.SetKinematic(true);
  if (const SceneObject* locked = playerLockedPosition.Get()) body.SetPosition(locked->Position());
  // Must be read before SetParent replaces it.
  ballParent = body.Owner().Parent();
  body.Owner().SetParent(elevatorPlatform.Get(), true);
  StartElevator();
}

bool ElevatorController::PlatformAtStart() const {
  const SceneObject* platform = elevatorPlatform.Get();
  const SceneObject* start = startPosition.Get();
  return platform != nullptr && start != nullptr &&
         glm::length(platform->Position() - start->Position()) <= kSamePlaceDistance;
}

SceneObject* ElevatorController::RideGoal() const {
  // A platform resting anywhere but the start, even partway, goes to the start.
  return PlatformAtStart() ? endPosition.Get() : startPosition.Get();
}

void ElevatorController::StartElevator() {
  SceneObject* platform = elevatorPlatform.Get();
  const SceneObject* goal = RideGoal();
  if (platform == nullptr || goal == nullptr) {
    // With no goal the ball is released at once; otherwise it would stay kinematic with no tween
    // to free it.
    ElevatorComplete();
    return;
  }
  Tween::LocalMove(*platform, goal->LocalPosition(), elevatorDuration)
      .SetEase(elevatorEase)
      .OnComplete([this] { ElevatorComplete(); });
}

void ElevatorController::ElevatorComplete() {
  PadFlash::To(pad.Get(), ColorRGBA::Black(), kPadFadeSeconds, Ease::OutQuad);
  RigidBody* body = player.Get();
  if (body == nullptr) return;
  // The ball goes back where it hung before the ride, at the pose the ride left it in.
  body->Owner().SetParent(ballParent.Get(), true);
  body->SetKinematic(false);
  // Zeroed first, so a missing release end leaves the ball without speed.
  body->SetVelocity(Vec3{0.0f});
  body->SetAngularVelocity(Vec3{0.0f});
  // Asked after the move, so it picks the end reached: a ride from start to end finds the platform
  // away from the start and takes the end's forward axis.
  const SceneObject* releaseEnd = PlatformAtStart() ? startPosition.Get() : endPosition.Get();
  if (releaseEnd != nullptr) body->SetVelocity(releaseEnd->Forward() * releaseVelocity);
}

}  // namespace rs
