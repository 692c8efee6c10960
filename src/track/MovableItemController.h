#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"

#include <string>
#include <utility>
#include <vector>

namespace rs {

class GameManager;
class TrackPartController;

/// What one movement step of a movable item does.
enum class MovementType { Rotate = 0, Position = 1, RotateAndPosition = 2 };
/// The axis a movable item turns about.
enum class RotationAxis { Up = 0, Right = 1, Forward = 2 };
/// How a rotation step picks its goal: a fixed angle more, or the next orientation of a list.
enum class RotationMode { Continuous = 0, TransformList = 1 };

template <>
struct EnumNames<MovementType> {
  static constexpr const char* kName = "MovementType";
  static constexpr std::pair<const char*, MovementType> values[] = {
      {"Rotate", MovementType::Rotate}, {"Position", MovementType::Position},
      {"RotateAndPosition", MovementType::RotateAndPosition}};
};
template <>
struct EnumNames<RotationAxis> {
  static constexpr const char* kName = "RotationAxis";
  static constexpr std::pair<const char*, RotationAxis> values[] = {
      {"Up", RotationAxis::Up}, {"Right", RotationAxis::Right}, {"Forward", RotationAxis::Forward}};
};
template <>
struct EnumNames<RotationMode> {
  static constexpr const char* kName = "RotationMode";
  static constexpr std::pair<const char*, RotationMode> values[] = {
      {"Continuous", RotationMode::Continuous}, {"TransformList", RotationMode::TransformList}};
};

/// A piece of track (or a control for pieces placed elsewhere) that the player moves during the
/// run: each step turns its target by a fixed angle, to the next orientation of a list, moves it to
/// the next position of a list, or both. Only an activated item moves; activation makes the
/// affected track parts pulse so the player sees which piece a tap will move. The item tells the
/// GameManager when the player's near zone enters or leaves it.
class MovableItemController : public Component {
  RS_COMPONENT(MovableItemController)

 public:
  static void Describe(Fields<MovableItemController>& f);

 private:
  GameManager* gameManager = nullptr;

 public:
  MovementType movementType = MovementType::Rotate;
  /// The scene object that is turned or moved.
  Ref<SceneObject> target;
  /// Degrees per step in Continuous rotation mode.
  float rotationAngle = 90.0f;
  /// Seconds of scaled time per step.
  float movementDuration = 0.25f;
  RotationAxis rotationAxis = RotationAxis::Up;
  RotationMode rotationMode = RotationMode::Continuous;
  EaseCurve movementEase = EaseCurve::InOutQuad;
  /// Positions cycled through by position steps; index 0 is the starting position.
  std::vector<Ref<SceneObject>> positions;
  /// Orientations cycled through by TransformList rotation steps; index 0 is the start.
  std::vector<Ref<SceneObject>> rotations;
  /// The item is a control placed apart from what it moves: the pulse shows on `target`.
  bool detachedMode = false;

 private:
  int currentPositionID = 0;
  int currentRotationID = 0;
  bool isActivated = false;

 public:
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnTriggerEntry(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// The item accepts movement steps and its affected track parts start pulsing.
  void Activate();
  /// The item stops accepting steps and its affected track parts stop pulsing.
  void Deactivate();
  /// One movement step, if the item is activated.
  void TriggerMovement();
  /// A movement tween has completed: the player's input is allowed again.
  void OnMovementComplete();

  bool IsActivated() const { return isActivated; }
  int CurrentPositionID() const { return currentPositionID; }
  int CurrentRotationID() const { return currentRotationID; }
  /// The unit vector of an axis; anything unknown is up.
  static Vec3 AxisVector(RotationAxis axis);
  /// The track parts that pulse while this item is activated, in the order they are told.
  std::vector<TrackPartController*> AffectedTrackParts() const;
  /// The configuration faults of every movable item under `root` (a level template): no target,
  /// or an empty list its movement type needs. Empty when all is well; "object path: fault" else.
  static std::string FindConfigurationFault(const SceneObject& root);

 private:
  /// Calls `visit` with each affected track part, in order, gathering nothing (it runs in play).
  template <class Visit>
  void VisitAffectedTrackParts(Visit&& visit) const;
  void StartRotationStep(SceneObject& moved);
  void StartPositionStep(SceneObject& moved);
  /// Advances a list index by one, wrapping to 0 at `count`.
  static int NextIndex(int current, size_t count);
  void ReportMissingList(const char* field);
  bool reportedFault_ = false;
};

}  // namespace rs
