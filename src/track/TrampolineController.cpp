/*
 * Turns the ball's first hit into a bounce. A one-shot flag lets a single call through, which
 * punches the mesh, sets the ball's velocity, marks it as in flight and pauses the camera's
 * height. The camera rig is looked up by name on the first frame and kept for that call.
 */
#include "track/TrampolineController.h"

#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "player/CameraRigController.h"
#include "player/PlayerController.h"

namespace rs {

namespace {
constexpr float kPunchSeconds = 1.0f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;
}  // namespace

void TrampolineController::Describe(Fields<TrampolineController>& f) {
  using C = TrampolineController;
  f.Add("jumpVelocity", &C::jumpVelocity)
      .Add("timeToNotFollowY", &C::timeToNotFollowY)
      .Range(0)
      .Add("meshContainer", &C::meshContainer)
      .Add("forceDirection", &C::forceDirection);
}

void TrampolineController::OnBeforeFirstFrame() {
  SceneObject* rig = GetScene() != nullptr ? GetScene()->Find("CameraRig") : nullptr;
  camRig = rig != nullptr ? rig->GetComponent<CameraRigController>() : nullptr;
}

void TrampolineController::DoHit(PlayerController* player) {
  if (isHit) return;
  // Set before the player is looked at, so a hit with a null player uses up the bounce too.
  isHit = true;
  if (SceneObject* mesh = meshContainer.Get()) {
    Tween::PunchScale(*mesh, Vec3{0.0f, 2.0f, 0.0f}, kPunchSeconds, kPunchVibrato, kPunchElasticity);
  }
  RigidBody* body = player != nullptr ? player->rb.Get() : nullptr;
  // Replaces the velocity: a forward axis of (0, 0.6, 0.8) at speed 10 gives (0, 6, 8).
  if (body != nullptr && forceDirection) body->SetVelocity(forceDirection->Forward() * jumpVelocity);
  // The bounce is a launch: the fall rule leaves the flight alone until the ball lands.
  if (player != nullptr) player->HoldInFlight();
  if (CameraRigController* rig = camRig.Get()) rig->SuspendFollowingY(timeToNotFollowY);
}

}  // namespace rs
