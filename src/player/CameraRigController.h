#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"

namespace rs {

class GameManager;
class RigidBody;

/// The camera rig (on "CameraRig"): follows the body (or the shadow ball), turns with its
/// horizontal direction, backs the camera off as the stack grows, holds its height on request
/// and spins around the end platform after a win. It has no frame hook: PlayerController calls
/// UpdateCameraRigPosition last in its late step.
class CameraRigController : public Component {
  RS_COMPONENT(CameraRigController)

 public:
  static void Describe(Fields<CameraRigController>& f);

  Ref<RigidBody> target;
  Ref<SceneObject> cam;
  Ref<SceneObject> rotator;
  Ref<SceneObject> ballTracker;
  /// Written to the body's maximum angular velocity on creation, radians per second.
  float maxAngularVelocity = 50.0f;
  bool dontFollowY = false;
  float lastY = 0.0f;
  Ref<GameManager> gameManager;
  float baseY = 3.0f;
  float baseZ = -7.75f;
  float incY = 0.625f;
  float incZ = -0.90625f;
  /// Smoothing rate of the camera distance and the rotator offset, per second.
  float camDistanceLerp = 0.05f;
  Vec3 targetCamPosition{0.0f};
  /// Seconds since level load at which height following resumes; 0 = none pending.
  float timeToResumeFollowingY = 0.0f;
  /// Smoothing rate of the rig's direction, per second.
  float cameraDirectionChangeLerp = 0.5f;
  Quat defaultRotatorRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool disableRotationTracking = false;

  /// The per-frame follow step.
  void UpdateCameraRigPosition();
  /// targetCamPosition := (0, baseY + incY * height, baseZ + incZ * height).
  void SetStackHeight(int height);
  void TriggerStepHit(int stepCount, float secondsToNotFollowY);
  void SuspendFollowingY(float duration);
  void StopFollowingY();
  void StartFollowingY();
  /// Endless +90 degree turns of the rotator, 3 s each on unscaled time.
  void DoCameraRotationLoop();
  /// Stops the rotator's tweens and restores its rotation.
  void ResetRig();
  /// true stops the rig turning with the body.
  void SetRotationTrackingState(bool enabled);
  /// Takes the level's camera rotation; changes nothing.
  void SetCameraRotation(SceneObject* rotation);
  /// Takes a camera-change volume's turn; changes nothing.
  void DoCameraRotation(SceneObject* rotationDirection, float rotationTime, EaseCurve rotationEase);

  void OnCreate() override;

};

}  // namespace rs
