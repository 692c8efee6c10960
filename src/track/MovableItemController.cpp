/*
 * Moves or turns a target one step at a time and makes the affected track parts pulse while the
 * item is activated. Trigger events only report the near zone to the GameManager; activation and
 * steps come through Activate, Deactivate and TriggerMovement. A step picks its goal, disables
 * player input and starts a tween, whose completion enables input again. List steps keep separate
 * indices for positions and rotations. FindConfigurationFault checks a whole object tree for the
 * data that steps rely on.
 */
#include "track/MovableItemController.h"

#include "game/GameManager.h"
#include "level/TrackPartController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

#include <spdlog/spdlog.h>

namespace rs {

namespace {
constexpr const char* kNearZoneTag = "PlayerNearDistance";
constexpr const char* kMultiControlTag = "MultiControlContainer";

// Continuous rotation works from rotationAngle alone, so an empty rotations list matters only in
// TransformList mode.
bool NeedsRotations(const MovableItemController& item) {
  return item.movementType != MovementType::Position && item.rotationMode == RotationMode::TransformList;
}
bool NeedsPositions(const MovableItemController& item) { return item.movementType != MovementType::Rotate; }

// Walks the tree depth first, parent before children. The string is both the result and the stop
// signal: once it is filled, no further object is examined, so only the first fault is reported.
void CollectFaults(const SceneObject& object, std::string& fault) {
  if (!fault.empty()) return;
  if (const auto* item = object.GetComponent<MovableItemController>()) {
    if (!item->target) fault = object.Path() + ": MovableItemController.target names no object";
    else if (NeedsPositions(*item) && item->positions.empty())
      fault = object.Path() + ": MovableItemController.positions is empty, but its movementType moves it";
    else if (NeedsRotations(*item) && item->rotations.empty())
      fault = object.Path() + ": MovableItemController.rotations is empty, but its rotationMode is TransformList";
  }
  for (size_t i = 0; i < object.ChildCount() && fault.empty(); ++i) CollectFaults(*object.Child(i), fault);
}
}  // namespace

void MovableItemController::Describe(Fields<MovableItemController>& f) {
  f.Add("movementType", &MovableItemController::movementType)
      .Add("target", &MovableItemController::target)
      .Add("rotationAngle", &MovableItemController::rotationAngle)
      .Add("movementDuration", &MovableItemController::movementDuration)
      .Add("rotationAxis", &MovableItemController::rotationAxis)
      .Add("rotationMode", &MovableItemController::rotationMode)
      .Add("movementEase", &MovableItemController::movementEase)
      .Add("positions", &MovableItemController::positions)
      .Add("rotations", &MovableItemController::rotations)
      .Add("detachedMode", &MovableItemController::detachedMode);
}

void MovableItemController::OnCreate() {
  // gameManager stays null when the scene has no object of that name; the calls on it below are
  // therefore guarded, and steps still run without it.
  if (Scene* scene = GetScene()) {
    if (SceneObject* hub = scene->Find("GameManager")) gameManager = hub->GetComponent<GameManager>();
  }
}

void MovableItemController::OnBeforeFirstFrame() {
  isActivated = false;
  // The pulse is prepared on the same parts that Activate and Deactivate will address, since all
  // three use the same visit.
  VisitAffectedTrackParts([](TrackPartController& part) { part.PrepareActivationPulse(); });
}

void MovableItemController::OnTriggerEntry(Collider& other) {
  if (gameManager != nullptr && other.Owner().CompareTag(kNearZoneTag)) gameManager->OnPlayerEnteredMovableItem(this);
}

void MovableItemController::OnTriggerExit(Collider& other) {
  if (gameManager != nullptr && other.Owner().CompareTag(kNearZoneTag)) gameManager->OnPlayerLeftMovableItem(this);
}

// Attached items affect only the track part on their own object, or nothing if it has none.
// Detached items look at the target: its own track part comes first, and only without one does the
// container tag count. A tagged container with three children, two of them track parts, gives two
// visits.
template <class Visit>
void MovableItemController::VisitAffectedTrackParts(Visit&& visit) const {
  if (!detachedMode) {
    if (auto* own = GetComponent<TrackPartController>()) visit(*own);
    return;
  }
  SceneObject* moved = target.Get();
  if (moved == nullptr) return;
  if (auto* part = moved->GetComponent<TrackPartController>()) {
    visit(*part);
  } else if (moved->CompareTag(kMultiControlTag)) {
    // Only the container's own pieces: a piece's sub-parts pulse with it through its renderers.
    for (size_t i = 0; i < moved->ChildCount(); ++i) {
      if (auto* child = moved->Child(i)->GetComponent<TrackPartController>()) visit(*child);
    }
  }
}

std::vector<TrackPartController*> MovableItemController::AffectedTrackParts() const {
  std::vector<TrackPartController*> parts;
  VisitAffectedTrackParts([&parts](TrackPartController& part) { parts.push_back(&part); });
  return parts;
}

void MovableItemController::Activate() {
  isActivated = true;
  VisitAffectedTrackParts([](TrackPartController& part) { part.StartActivatedColorPulseCycle(); });
}

void MovableItemController::Deactivate() {
  isActivated = false;
  VisitAffectedTrackParts([](TrackPartController& part) { part.StopActivatedColorPulseCycle(); });
}

void MovableItemController::TriggerMovement() {
  if (!isActivated) return;
  SceneObject* moved = target.Get();
  if (moved == nullptr) {
    ReportMissingList("target");
    return;
  }
  // The two halves of RotateAndPosition are independent: each checks its own list, so a missing
  // position skips the move but not the turn.
  if (movementType == MovementType::Rotate || movementType == MovementType::RotateAndPosition) {
    StartRotationStep(*moved);
  }
  if (movementType == MovementType::Position || movementType == MovementType::RotateAndPosition) {
    StartPositionStep(*moved);
  }
}

void MovableItemController::OnMovementComplete() {
  if (gameManager != nullptr) gameManager->EnablePlayerInput();
}

Vec3 MovableItemController::AxisVector(RotationAxis axis) {
  switch (axis) {
    case RotationAxis::Right: return Vec3{1.0f, 0.0f, 0.0f};
    case RotationAxis::Forward: return Vec3{0.0f, 0.0f, 1.0f};
    case RotationAxis::Up: break;
  }
  return Vec3{0.0f, 1.0f, 0.0f};
}

void MovableItemController::StartRotationStep(SceneObject& moved) {
  const Vec3 axis = AxisVector(rotationAxis);
  // This mode uses no list and leaves currentRotationID as it is.
  if (rotationMode == RotationMode::Continuous) {
    if (gameManager != nullptr) gameManager->DisablePlayerInput();
    // Turning about the parent's axes adds the step to wherever the piece already is, so four
    // quarter turns bring it back to where it started.
    Tween::TurnAround(moved, axis, rotationAngle, movementDuration, TurnSpace::Parent)
        .SetEase(movementEase)
        .OnComplete([this] { OnMovementComplete(); });
    return;
  }
  if (rotationMode != RotationMode::TransformList) return;
  if (rotations.empty()) {
    ReportMissingList("rotations");
    return;
  }
  // The index advances before it is used. It starts at 0, the starting orientation, so with three
  // entries the steps go to 1, 2, 0 and round again. It also advances past an entry that names no
  // object, so the next step tries the one after it.
  currentRotationID = NextIndex(currentRotationID, rotations.size());
  const SceneObject* goal = rotations[static_cast<size_t>(currentRotationID)].Get();
  if (goal == nullptr) {
    ReportMissingList("rotations");
    return;
  }
  // Input is disabled only once a goal is certain. The tween's completion is what enables it
  // again, so disabling it before the checks above would leave it off after a skipped step.
  if (gameManager != nullptr) gameManager->DisablePlayerInput();
  const Vec3 goalEuler = math::ToEuler(goal->Rotation());
  // Only the named axis turns; the other two go to 0, the shortest way round.
  const Vec3 to{axis.x * goalEuler.x, axis.y * goalEuler.y, axis.z * goalEuler.z};
  Tween::LocalRotateEuler(moved, to, movementDuration)
      .SetEase(movementEase)
      .OnComplete([this] { OnMovementComplete(); });
}

void MovableItemController::StartPositionStep(SceneObject& moved) {
  if (positions.empty()) {
    ReportMissingList("positions");
    return;
  }
  // Same scheme as the rotation list, with its own index; the two lists may differ in length.
  currentPositionID = NextIndex(currentPositionID, positions.size());
  const SceneObject* goal = positions[static_cast<size_t>(currentPositionID)].Get();
  if (goal == nullptr) {
    ReportMissingList("positions");
    return;
  }
  if (gameManager != nullptr) gameManager->DisablePlayerInput();
  Tween::Move(moved, goal->Position(), movementDuration)
      .SetEase(movementEase)
      .OnComplete([this] { OnMovementComplete(); });
}

// With count 3, 0 gives 1 and 2 gives 0; with count 1 the result is 0 each time. Count 0 also
// gives 0, which is no valid index, so callers rule out empty lists first.
int MovableItemController::NextIndex(int current, size_t count) {
  const int next = current + 1;
  return next >= static_cast<int>(count) ? 0 : next;
}

void MovableItemController::ReportMissingList(const char* field) {
  // The level validation reports these at load; a level that slipped through says so once.
  if (reportedFault_) return;
  // One flag serves all fields: after a warning about the target, a later one about positions is
  // not logged for this item.
  reportedFault_ = true;
  spdlog::warn("movable item {}: {} is missing what a step needs; the step is skipped", Owner().Path(), field);
}

// The root itself is checked too, not just its descendants.
std::string MovableItemController::FindConfigurationFault(const SceneObject& root) {
  std::string fault;
  CollectFaults(root, fault);
  return fault;
}

}  // namespace rs
