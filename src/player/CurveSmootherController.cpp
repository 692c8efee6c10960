#include "player/CurveSmootherController.h"

#include "game/GameManager.h"
#include "level/TrackPartController.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Time.h"
#include "player/PlayerRigLookup.h"

namespace rs {

void CurveSmootherController::Describe(Fields<CurveSmootherController>& f) {
  using C = CurveSmootherController;
  f.Add("enableSmoothing", &C::enableSmoothing)
      .Add("playerPositionHeight", &C::playerPositionHeight)
      .Add("offCenterAdjustment", &C::offCenterAdjustment);
}

void CurveSmootherController::OnCreate() {
  track = GetComponent<TrackPartController>();
  gameManager = FindComponentOnObject<GameManager>(GetScene(), "GameManager");
  // The pivot gets its room for the rim now, while the level loads, so that the first curve of
  // the run allocates nothing.
  GameManager* hub = gameManager.Get();
  SceneObject* pivot = hub != nullptr ? hub->utilTransform.Get() : nullptr;
  SceneObject* rim = hub != nullptr ? hub->utilTransform2.Get() : nullptr;
  if (pivot != nullptr && rim != nullptr && rim->Parent() == nullptr) {
    rim->SetParent(pivot);
    rim->SetParent(nullptr);
  }
}

void CurveSmootherController::OnDisable() {
  // The level goes (a reload, the next level) while the shadow ball is on its arc: the slide
  // control and the camera would otherwise stay with a shadow ball that no longer moves.
  if (!player) return;
  player = nullptr;
  DisableShadowBall();
  GameManager* hub = gameManager.Get();
  if (hub != nullptr && hub->activeCurveSmoother.Get() == this) hub->activeCurveSmoother = nullptr;
}

void CurveSmootherController::OnPlayerTriggeredBoundary(RigidBody* triggeringBody) {
  if (!enableSmoothing) return;
  const float now = Time::TimeSinceLevelLoad();
  if (now - lastBoundaryTriggerTime < minBoundaryTriggerTime) return;
  lastBoundaryTriggerTime = now;
  GameManager* hub = gameManager.Get();
  if (!player) {
    player = triggeringBody;
    EnableShadowBall();
    if (hub != nullptr) hub->activeCurveSmoother = this;
  } else {
    player = nullptr;
    DisableShadowBall();
    if (hub != nullptr) hub->activeCurveSmoother = nullptr;
  }
}

void CurveSmootherController::EnableShadowBall() {
  GameManager* hub = gameManager.Get();
  SceneObject* shadow = hub != nullptr ? hub->shadowBall.Get() : nullptr;
  const RigidBody* body = player.Get();
  if (shadow == nullptr || body == nullptr) return;
  shadow->SetActive(true);
  shadow->SetPositionAndRotation(body->Owner().Position(), body->Owner().Rotation());
}

void CurveSmootherController::DisableShadowBall() {
  GameManager* hub = gameManager.Get();
  if (SceneObject* shadow = hub != nullptr ? hub->shadowBall.Get() : nullptr) shadow->SetActive(false);
}

void CurveSmootherController::UpdateShadowBall() {
  GameManager* hub = gameManager.Get();
  const RigidBody* body = player.Get();
  const TrackPartController* part = track.Get();
  if (!enableSmoothing || body == nullptr || hub == nullptr || part == nullptr) return;
  SceneObject* pivot = hub->utilTransform.Get();
  SceneObject* rim = hub->utilTransform2.Get();
  SceneObject* shadow = hub->shadowBall.Get();
  if (pivot == nullptr || rim == nullptr || shadow == nullptr || !part->startingPoint || !part->archCenterPoint) return;
  const Vec3 raise{0.0f, playerPositionHeight, 0.0f};
  pivot->SetParent(nullptr);
  rim->SetParent(nullptr);
  rim->SetPosition(part->startingPoint->Position() + raise);
  pivot->SetPosition(part->archCenterPoint->Position() + raise);
  pivot->LookAt(rim->Position());
  rim->SetParent(pivot);
  rim->LookAt(pivot->Position());
  rim->Translate(-rim->Forward() * offCenterAdjustment);
  const Vec3 at = body->Position();
  pivot->LookAt(Vec3{at.x, rim->Position().y, at.z});
  // The arc sets where the ball is across the track; its height stays the body's, so the ball
  // keeps to the surface of an arch that climbs, falls or has a step.
  const Vec3 onArc = rim->Position();
  shadow->SetPositionAndRotation(Vec3{onArc.x, at.y, onArc.z}, body->Rotation());
  rim->SetParent(nullptr);
}

}  // namespace rs
