#include "track/LavaController.h"

#include "platform/tween/Tween.h"

namespace rs {

namespace {
constexpr float kFireAfterglowSeconds = 2.0f;
}  // namespace

void LavaController::Describe(Fields<LavaController>& f) {
  f.Add("fallVelocity", &LavaController::fallVelocity).Range(0).Add("fireParticles", &LavaController::fireParticles);
}

void LavaController::OnBeforeFirstFrame() {
  if (SceneObject* fire = fireParticles.Get()) fire->SetActive(false);
}

void LavaController::EnableFireTracking(SceneObject* follow) {
  if (SceneObject* fire = fireParticles.Get()) fire->SetActive(true);
  fireTrackingEnabled = true;
  followTransform = follow;
}

void LavaController::DisableFireTracking() {
  fireTrackingEnabled = false;
  // Each stop puts the fire out 2 s later, even if the ball has come back in meanwhile: the
  // tracking goes on, only the effect goes dark.
  Tween::DelayedCall(*this, kFireAfterglowSeconds, [this] {
    if (SceneObject* fire = fireParticles.Get()) fire->SetActive(false);
  }).SetUnscaled();
}

void LavaController::OnLateUpdate() {
  if (!fireTrackingEnabled) return;
  SceneObject* fire = fireParticles.Get();
  const SceneObject* follow = followTransform.Get();
  if (fire == nullptr || follow == nullptr) return;
  const Vec3 at = follow->Position();
  fire->SetPosition(Vec3{at.x, fire->Position().y, at.z});
}

}  // namespace rs
