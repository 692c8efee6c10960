/*
 * Catches an object that carries a PlayerController, places it on the landing point and sends it
 * off again at a fixed speed. OnBeforeFirstFrame prepares the meshes that TweenMeshColor later
 * flashes. A trigger entry moves the body first, then starts the flash, then asks the GameManager
 * for sound and haptics if one is found.
 */
#include "track/JumpReceiverController.h"

#include "game/GameManager.h"
#include "level/TrackPartController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "player/PlayerController.h"
#include "track/PadFlash.h"

namespace rs {

namespace {
constexpr float kRampFlashStep = 0.05f;
constexpr float kPadFadeDelay = 0.25f;
// The last ramp lights at 4 * 0.05 = 0.20 s, so at normal game speed a 0.5 s delay starts the fade
// after all ramps are white.
constexpr float kRampFadeDelay = 0.5f;
constexpr float kPadFadeSeconds = 3.0f;
constexpr float kPlatformFadeSeconds = 1.0f;
constexpr float kRampFadeSeconds = 2.0f;
constexpr size_t kRampCount = 4;
}  // namespace

void JumpReceiverController::Describe(Fields<JumpReceiverController>& f) {
  using C = JumpReceiverController;
  f.Add("landingPosition", &C::landingPosition)
      .Add("resumeVelocity", &C::resumeVelocity)
      .Add("pad", &C::pad)
      .Add("platform", &C::platform)
      .Add("ramps", &C::ramps);
}

void JumpReceiverController::OnBeforeFirstFrame() {
  trackPart = GetComponent<TrackPartController>();
  PadFlash::Prepare(pad.Get());
  PadFlash::Prepare(platform.Get());
  PadFlash::Prepare(ramps);
}

void JumpReceiverController::OnTriggerEntry(Collider& other) {
  if (other.Owner().GetComponent<PlayerController>() == nullptr) return;
  RigidBody* body = other.Owner().GetComponent<RigidBody>();
  const SceneObject* landing = landingPosition.Get();
  // Checked before anything is changed, so a missing body or landing point leaves the ball's
  // flight untouched.
  if (body == nullptr || landing == nullptr) return;
  body->SetVelocity(Vec3{0.0f});
  body->SetAngularVelocity(Vec3{0.0f});
  body->SetPosition(landing->Position());
  // Set after the move, because the velocity was zeroed above. With a forward axis of (0, 0, 1)
  // and resumeVelocity 6 the ball leaves at (0, 0, 6).
  body->SetVelocity(landing->Forward() * resumeVelocity);
  TweenMeshColor();
  if (GameManager* hub = PadFlash::ManagerOf(trackPart.Get())) {
    hub->PlayAudioEvent(AudioEvent::WallHit);
    hub->DoHaptic(HapticKind::HeavyImpact);
  }
}

void JumpReceiverController::TweenMeshColor() {
  PadFlash::Set(pad.Get(), ColorRGBA::White());
  PadFlash::Set(platform.Get(), ColorRGBA::White());
  // The ramps light up one after the other on unscaled time, so the flash runs even while the
  // game is paused; the fades that follow run on scaled time.
  for (size_t i = 0; i < ramps.size() && i < kRampCount; ++i) {
    // The delayed call keeps its own copy of the Ref and so doesn't depend on the vector element
    // still being there when it runs.
    const Ref<MeshRenderer> ramp = ramps[i];
    Tween::DelayedCall(*this, kRampFlashStep * static_cast<float>(i + 1), [ramp] {
      PadFlash::Set(ramp.Get(), ColorRGBA::White());
    }).SetUnscaled();
  }
  // The pad stays white for 0.25 s and is black 3 s after that, at 3.25 s; the platform is done at
  // 1.25 s.
  PadFlash::To(pad.Get(), ColorRGBA::Black(), kPadFadeSeconds, Ease::OutQuad).SetDelay(kPadFadeDelay);
  PadFlash::To(platform.Get(), ColorRGBA::Black(), kPlatformFadeSeconds, Ease::OutQuad).SetDelay(kPadFadeDelay);
  for (size_t i = 0; i < ramps.size() && i < kRampCount; ++i) {
    PadFlash::To(ramps[i].Get(), ColorRGBA::Black(), kRampFadeSeconds, Ease::OutQuad).SetDelay(kRampFadeDelay);
  }
}

}  // namespace rs
