#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"

namespace rs {

class MeshRenderer;
class RigidBody;

/// A moving platform: a ball that rolls onto the middle of the pad is locked on, carried to the
/// other end of the travel and released there along that end's forward axis. It carries the ball
/// once per level. `startPosition`, `endPosition` and `elevatorPlatform` share one parent.
class ElevatorController : public Component {
  RS_COMPONENT(ElevatorController)

 public:
  static void Describe(Fields<ElevatorController>& f);

  Ref<SceneObject> startPosition;
  Ref<SceneObject> endPosition;
  /// Where the ball is put on the platform when captured.
  Ref<SceneObject> playerLockedPosition;
  Ref<SceneObject> elevatorPlatform;
  /// World units per second on release.
  float releaseVelocity = 1.0f;
  Ref<MeshRenderer> pad;
  Ref<RigidBody> player;
  /// Horizontal distance from the platform's centre at which the ball is captured.
  float minPlayerCaptureDistance = 0.1f;
  bool playerIsOnPad = false;
  /// The ride has started; it never resets within a level.
  bool playerIsCaptured = false;
  /// Seconds per ride.
  float elevatorDuration = 3.0f;
  Ease elevatorEase = Ease::InOutQuad;

  void OnBeforeFirstFrame() override;
  void OnTriggerEntry(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnUpdate() override;

  /// Where a ride from the platform's current place goes: the end unless it rests at the start.
  SceneObject* RideGoal() const;

 private:
  /// Where the ball was at the last look while on the pad; its path since then is what counts.
  Vec3 lastBallPosition_{0.0f};
  void CaptureBall(RigidBody& body);
  void StartElevator();
  void ElevatorComplete();
  bool PlatformAtStart() const;

  /// The ball's parent before the ride, given back on release.
  Ref<SceneObject> ballParent;
};

}  // namespace rs
