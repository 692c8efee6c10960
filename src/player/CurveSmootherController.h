#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

class GameManager;
class RigidBody;
class TrackPartController;

/// On an arch's track part: while active, a shadow ball runs on the ideal circular arc around the
/// arch's centre and the slide control and camera follow it instead of the body. The boundary
/// volumes at the arch's ends switch it on and off as the body passes.
class CurveSmootherController : public Component {
  RS_COMPONENT(CurveSmootherController)

 public:
  static void Describe(Fields<CurveSmootherController>& f);

  bool enableSmoothing = false;
  /// Height of the arc above the arch's points, world units.
  float playerPositionHeight = 0.45f;
  /// Extra radius of the arc, world units.
  float offCenterAdjustment = 0.04f;
  Ref<TrackPartController> track;
  /// The body being shadowed; none while inactive.
  Ref<RigidBody> player;
  Ref<GameManager> gameManager;
  /// Seconds since level load of the last accepted boundary touch.
  float lastBoundaryTriggerTime = 0.0f;
  float minBoundaryTriggerTime = 0.1f;

  void OnCreate() override;
  void OnDisable() override;

  /// A boundary was entered by `triggeringBody`: the first touch turns the shadow ball on, the
  /// next one off (touches closer than `minBoundaryTriggerTime` count once).
  void OnPlayerTriggeredBoundary(RigidBody* triggeringBody);
  /// Puts the shadow ball on the arc at the body's bearing from the arch's centre, at the body's
  /// height.
  void UpdateShadowBall();

 private:
  void EnableShadowBall();
  void DisableShadowBall();
};

}  // namespace rs
