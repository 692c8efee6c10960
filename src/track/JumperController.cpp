/*
 * Launches the ball once per entry, when its path passes close enough to the pad's centre. Entry
 * stores the body and its position and arms the tracking; OnUpdate then tests the stretch
 * travelled since the previous frame. Firing or leaving the trigger disarms it, so another launch
 * from OnUpdate needs a new entry.
 */
#include "track/JumperController.h"

#include "game/GameManager.h"
#include "level/TrackPartController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "track/PadFlash.h"

namespace rs {

namespace {
constexpr float kPadFadeSeconds = 3.0f;
constexpr float kPlatformFadeSeconds = 1.0f;
constexpr float kRampFadeSeconds = 2.0f;
}  // namespace

void JumperController::Describe(Fields<JumperController>& f) {
  using C = JumperController;
  f.Add("jumpDirection", &C::jumpDirection)
      .Add("jumpVelocity", &C::jumpVelocity)
      .Add("pad", &C::pad)
      .Add("platform", &C::platform)
      .Add("ramps", &C::ramps);
}

void JumperController::OnBeforeFirstFrame() {
  trackPart = GetComponent<TrackPartController>();
  PadFlash::Prepare(pad.Get());
  PadFlash::Prepare(platform.Get());
  PadFlash::Prepare(ramps);
}

void JumperController::OnTriggerEntry(Collider& other) {
  if (other.Owner().GetComponent<PlayerController>() == nullptr) return;
  player = other.Owner().GetComponent<RigidBody>();
  // Gives the first distance test a starting point from this visit; a position left from an
  // earlier one would draw a false path across the pad.
  if (player) lastBallPosition_ = player->Position();
  PadFlash::Set(pad.Get(), ColorRGBA::White());
  isTrackingPlayer = true;
}

void JumperController::OnTriggerExit(Collider& other) {
  if (other.Owner().GetComponent<PlayerController>() == nullptr) return;
  isTrackingPlayer = false;
}

void JumperController::OnUpdate() {
  if (!isTrackingPlayer) return;
  const RigidBody* body = player.Get();
  if (body == nullptr) return;
  // The old position is saved before it is overwritten, as the test needs both ends of the frame's
  // path. A fast ball can be outside the trigger distance at both ends and still have crossed the
  // centre.
  const Vec3 from = lastBallPosition_;
  lastBallPosition_ = body->Position();
  if (PadFlash::HorizontalPassDistance(from, lastBallPosition_, Owner().Position()) > minJumpTriggerDistance) return;
  // Disarmed before the launch, so the next frame can't fire it again while the ball is still
  // inside.
  isTrackingPlayer = false;
  TriggerPlayerJump();
}

void JumperController::TriggerPlayerJump() {
  RigidBody* body = player.Get();
  if (body == nullptr) return;
  body->SetAngularVelocity(Vec3{0.0f});
  // Without a jumpDirection object the pad's own forward axis is used. The launch replaces the
  // incoming velocity: forward (0, 0.6, 0.8) at jumpVelocity 10 gives (0, 6, 8).
  const Vec3 direction = jumpDirection ? jumpDirection->Forward() : Owner().Forward();
  body->SetVelocity(direction * jumpVelocity);
  // The flight that follows is a launch: the fall rule leaves it alone until the ball lands.
  if (auto* controller = body->GetComponent<PlayerController>()) controller->HoldInFlight();
  TweenMeshColor();
  if (GameManager* hub = PadFlash::ManagerOf(trackPart.Get())) {
    hub->PlayAudioEvent(AudioEvent::SpeedBoost);
    hub->PlayAudioEvent(AudioEvent::Jump);
    hub->DoHaptic(HapticKind::HeavyImpact);
  }
}

void JumperController::TweenMeshColor() {
  PadFlash::Set(pad.Get(), ColorRGBA::White());
  // There is no delay here, so the fade from white begins at once, for the platform and ramps as
  // well.
  PadFlash::To(pad.Get(), ColorRGBA::Black(), kPadFadeSeconds, Ease::OutQuad);
  PadFlash::Set(platform.Get(), ColorRGBA::White());
  PadFlash::To(platform.Get(), ColorRGBA::Black(), kPlatformFadeSeconds, Ease::OutQuad);
  for (const Ref<MeshRenderer>& ramp : ramps) {
    PadFlash::Set(ramp.Get(), ColorRGBA::White());
    PadFlash::To(ramp.Get(), ColorRGBA::Black(), kRampFadeSeconds, Ease::OutQuad);
  }
}

}  // namespace rs
