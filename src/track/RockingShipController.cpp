#include "track/RockingShipController.h"

#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace rs {

namespace {

float Draw(const Vec2& range) { return Random::Range(range.x, range.y); }

}  // namespace

void mastMotion::Describe(Fields<mastMotion>& f) {
  f.Add("mast", &mastMotion::mast)
      .Add("mastMotionEase", &mastMotion::mastMotionEase)
      .Add("mastMotionDegreesMinMax", &mastMotion::mastMotionDegreesMinMax)
      .Add("mastMotionDurationMinMax", &mastMotion::mastMotionDurationMinMax);
}

void RockingShipController::Describe(Fields<RockingShipController>& f) {
  f.Add("forwardRock", &RockingShipController::forwardRock)
      .Add("sideRock", &RockingShipController::sideRock)
      .Add("forwardRockEase", &RockingShipController::forwardRockEase)
      .Add("sideRockEase", &RockingShipController::sideRockEase)
      .Add("forwardRockDegreesMinMax", &RockingShipController::forwardRockDegreesMinMax)
      .Add("forwardRockDurationMinMax", &RockingShipController::forwardRockDurationMinMax)
      .Add("sideRockDegreesMinMax", &RockingShipController::sideRockDegreesMinMax)
      .Add("sideRockDurationMinMax", &RockingShipController::sideRockDurationMinMax)
      .Add("masts", &RockingShipController::masts);
}

void RockingShipController::OnBeforeFirstFrame() {
  PitchCycle(true);
  RollCycle(true);
  for (size_t i = 0; i < masts.size(); ++i) MastCycle(i, true);
}

// The angle is drawn before the duration, so a seeded run rocks the same way every time.
void RockingShipController::PitchCycle(bool forward) {
  SceneObject* pivot = forwardRock.Get();
  if (pivot == nullptr) return;
  const float angle = Draw(forwardRockDegreesMinMax);
  const float duration = Draw(forwardRockDurationMinMax);
  Tween::LocalRotateEuler(*pivot, Vec3(forward ? angle : -angle, 0.0f, 0.0f), duration)
      .SetEase(forwardRockEase)
      .OnComplete([this, forward] { PitchCycle(!forward); });
}

void RockingShipController::RollCycle(bool right) {
  SceneObject* pivot = sideRock.Get();
  if (pivot == nullptr) return;
  const float angle = Draw(sideRockDegreesMinMax);
  const float duration = Draw(sideRockDurationMinMax);
  Tween::LocalRotateEuler(*pivot, Vec3(0.0f, 0.0f, right ? -angle : angle), duration)
      .SetEase(sideRockEase)
      .OnComplete([this, right] { RollCycle(!right); });
}

void RockingShipController::MastCycle(size_t index, bool right) {
  const mastMotion& motion = masts[index];
  SceneObject* mast = motion.mast.Get();
  if (mast == nullptr) return;
  const float angle = Draw(motion.mastMotionDegreesMinMax);
  const float duration = Draw(motion.mastMotionDurationMinMax);
  Tween::LocalRotateEuler(*mast, Vec3(0.0f, right ? angle : -angle, 0.0f), duration)
      .SetEase(motion.mastMotionEase)
      .OnComplete([this, index, right] { MastCycle(index, !right); });
}

}  // namespace rs
