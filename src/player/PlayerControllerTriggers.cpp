// PlayerController, third part: what the physics body's own collider touches — course
// correctors and their flippers, height locks, position correctors, curve boundaries and
// minimum-velocity volumes. (The ball visual's trigger handles everything else.)
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "player/CurveBoundaryTriggerController.h"
#include "player/CurveSmootherController.h"
#include "player/PlayerController.h"
#include "track/DirectionCorrectionController.h"
#include "track/DirectionCorrectionFlipper.h"
#include "track/MinimumVelocityController.h"
#include "track/PositionCorrectionController.h"
#include "track/YAxisLockController.h"

namespace rs {

namespace {

// The body's rows, in the order they are tested.
enum class BodyRow : uint8_t { CourseCorrector = 1, Flipper, HeightLock, PositionCorrector, CurveBoundary, MinimumVelocity, None };

// The first match wins, so an object carrying two of these components counts as the earlier one.
// ApplyBodyEntry tests in the same order but looks the components up again; a new row has to go
// into both at the same place.
BodyRow BodyRowOf(const SceneObject& touched) {
  if (touched.GetComponent<DirectionCorrectionController>() != nullptr) return BodyRow::CourseCorrector;
  if (touched.GetComponent<DirectionCorrectionFlipper>() != nullptr) return BodyRow::Flipper;
  if (touched.GetComponent<YAxisLockController>() != nullptr) return BodyRow::HeightLock;
  if (touched.GetComponent<PositionCorrectionController>() != nullptr) return BodyRow::PositionCorrector;
  if (touched.GetComponent<CurveBoundaryTriggerController>() != nullptr) return BodyRow::CurveBoundary;
  if (touched.GetComponent<MinimumVelocityController>() != nullptr) return BodyRow::MinimumVelocity;
  return BodyRow::None;
}

}  // namespace

void PlayerController::OnTriggerEntry(Collider& other) {
  const BodyRow row = BodyRowOf(other.Owner());
  if (row == BodyRow::None) return;
  // Volumes the physics system reports for one step wait for the rest of that step's; a touch
  // from anywhere else acts at once.
  const PhysicsWorld* world = PhysicsWorld::Current();
  // When Add returns false the touch falls through and is applied at once, so it is not lost.
  if (world != nullptr && world->DeliveringTriggerEntries() && bodyEntries_.Add(other, static_cast<int>(row))) return;
  ApplyBodyEntry(other);
}

bool PlayerController::HearsTriggerOf(const Collider& other) const { return BodyRowOf(other.Owner()) != BodyRow::None; }

// Only the collider comes back here, not its row: ApplyBodyEntry classifies the object afresh from
// the components it has now.
void PlayerController::OnTriggerEntriesDelivered() {
  bodyEntries_.Drain([this](Collider& other) { ApplyBodyEntry(other); });
}

// Entries still held when the component is disabled are dropped, so a later delivery does not
// apply them.
void PlayerController::OnDisable() { bodyEntries_.Clear(); }

void PlayerController::ApplyBodyEntry(Collider& other) {
  SceneObject& touched = other.Owner();
  RigidBody* body = rb.Get();
  if (auto* corrector = touched.GetComponent<DirectionCorrectionController>()) {
    // Remembered before the correction runs, so the reference is set even when DoCourseCorrection
    // returns early for want of a body, direction or axis.
    courseCorrection = corrector;
    DoCourseCorrection(*corrector);
    return;
  }
  if (auto* flipper = touched.GetComponent<DirectionCorrectionFlipper>()) {
    DirectionCorrectionController* target = flipper->assignedCourseCorrector.Get();
    const SceneObject* turned = flipper->newDirectionOnHit.Get();
    // The flipper leaves the ball's motion alone: it only turns the corrector's owner.
    if (target != nullptr && turned != nullptr) target->Owner().SetRotation(turned->Rotation());
    return;
  }
  if (touched.GetComponent<YAxisLockController>() != nullptr) {
    // The call sets all three axes together, so the present X and Z freezes are passed back in to
    // keep them.
    if (body != nullptr) body->SetFreezePosition(body->FreezePositionX(), true, body->FreezePositionZ());
    return;
  }
  if (auto* corrector = touched.GetComponent<PositionCorrectionController>()) {
    positionCorrection = corrector;
    DoPositionCorrection(*corrector);
    return;
  }
  if (auto* boundary = touched.GetComponent<CurveBoundaryTriggerController>()) {
    if (CurveSmootherController* smoother = boundary->parentCurveSmoother.Get()) smoother->OnPlayerTriggeredBoundary(body);
    return;
  }
  if (auto* minimum = touched.GetComponent<MinimumVelocityController>()) {
    // Copied rather than set to true, so a volume can also switch the minimum velocity off.
    // OnTriggerExit does not undo it.
    enableMinimumVelocity = minimum->enableMinimumVelocity;
  }
}

void PlayerController::OnTriggerExit(Collider& other) {
  // Exits act at once, without the queue that entries go through, and only height locks have one;
  // what the other volumes changed stays in force.
  if (other.Owner().GetComponent<YAxisLockController>() == nullptr) return;
  // Leaving a height lock clears every position freeze, not only the height.
  if (RigidBody* body = rb.Get()) body->SetFreezePosition(false, false, false);
}

void PlayerController::DoCourseCorrection(const DirectionCorrectionController& corrector) {
  RigidBody* body = rb.Get();
  const SceneObject* direction = corrector.direction.Get();
  const SceneObject* axis = corrector.rotationAxis.Get();
  if (body == nullptr || direction == nullptr || axis == nullptr) return;
  // Read before the switch, because each mode overwrites the velocity this speed comes from.
  const float speed = glm::length(body->Velocity());
  const Vec3 f = direction->Forward();
  const Vec3 a = axis->Forward();
  switch (corrector.speedAdjustMode) {
    case SpeedAdjustMode::ChangeSpeedFixedAmount:
      body->SetVelocity(f * corrector.speedAdjustFixedAmount);
      // The spin uses the velocity just set, not the incoming speed: a fixed amount of 10 along a
      // unit forward gives a spin of 20.
      body->SetAngularVelocity(a * (2.0f * glm::length(body->Velocity())));
      return;
    case SpeedAdjustMode::ChangeSpeedByPercentage:
      // The percentage is a fraction of the current speed: 0.25 at speed 8 gives 8 + 2 = 10, 0
      // keeps the speed and -1 stops the ball.
      body->SetVelocity(f * (speed + speed * corrector.speedAdjustPercentage));
      body->SetAngularVelocity(a * (2.0f * glm::length(body->Velocity())));
      return;
    case SpeedAdjustMode::None:
      body->SetVelocity(f * speed);
      // Only the directions change here; speed and spin rate both keep their size.
      body->SetAngularVelocity(a * glm::length(body->AngularVelocity()));
      return;
  }
  // A mode outside the three leaves the ball alone.
}

void PlayerController::DoPositionCorrection(const PositionCorrectionController& corrector) {
  RigidBody* body = rb.Get();
  const SceneObject* target = corrector.correctedPosition.Get();
  if (body == nullptr || target == nullptr) return;
  // Starts from the body's own position so that unflagged axes keep their value: from (1, 2, 3) to
  // a target at (5, 6, 7) with only correctX set gives (5, 2, 3). Velocity is not touched.
  Vec3 at = body->Position();
  const Vec3 to = target->Position();
  if (corrector.correctX) at.x = to.x;
  if (corrector.correctY) at.y = to.y;
  if (corrector.correctZ) at.z = to.z;
  body->SetPosition(at);
}

}  // namespace rs
