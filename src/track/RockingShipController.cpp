/*
 * Keeps a ship and its masts swaying through chained tweens: when a stroke completes, its callback
 * starts the next one towards the opposite side. Pitch, roll and each mast form separate chains,
 * so they drift out of step as their random durations differ. All of them go through Stroke, which
 * draws the angle and the duration afresh each time.
 */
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
  // The first strokes draw their random numbers in this order, pitch, roll, then masts by index,
  // so reordering the calls or the list changes a seeded run.
  for (size_t i = 0; i < masts.size(); ++i) MastCycle(i, true);
}

void RockingShipController::PitchCycle(bool forward) {
  // The angle is a target, not an amount to add: a draw of 3 and then one of 4 swings the pivot
  // from 3 to -4 degrees, 7 in all.
  Stroke(forwardRock.Get(), Vec3(forward ? 1.0f : -1.0f, 0.0f, 0.0f), forwardRockDegreesMinMax,
         forwardRockDurationMinMax, forwardRockEase)
      .OnComplete([this, forward] { PitchCycle(!forward); });
}

void RockingShipController::RollCycle(bool right) {
  Stroke(sideRock.Get(), Vec3(0.0f, 0.0f, right ? -1.0f : 1.0f), sideRockDegreesMinMax, sideRockDurationMinMax,
         sideRockEase)
      .OnComplete([this, right] { RollCycle(!right); });
}

void RockingShipController::MastCycle(size_t index, bool right) {
  // The callback carries the index and looks the mast up again for each stroke, so masts must not
  // shrink while the ship rocks.
  const mastMotion& motion = masts[index];
  Stroke(motion.mast.Get(), Vec3(0.0f, right ? 1.0f : -1.0f, 0.0f), motion.mastMotionDegreesMinMax,
         motion.mastMotionDurationMinMax, motion.mastMotionEase)
      .OnComplete([this, index, right] { MastCycle(index, !right); });
}

// The angle is drawn before the duration, so a seeded run rocks the same way every time.
TweenHandle RockingShipController::Stroke(SceneObject* pivot, const Vec3& side, const Vec2& degrees,
                                          const Vec2& duration, EaseCurve ease) {
  // A missing pivot returns before either draw, so it uses up no random numbers.
  if (pivot == nullptr) return TweenHandle();
  const float angle = Draw(degrees);
  const float seconds = Draw(duration);
  return Tween::LocalRotateEuler(*pivot, side * angle, seconds).SetEase(ease);
}

}  // namespace rs
