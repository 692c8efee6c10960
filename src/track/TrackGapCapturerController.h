#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

class MeshRenderer;

/// A gap in the track. The height of `capturingTrackCenterPoint` above the ball says how many
/// items the ball must drop into the gap to reach the far side; a ball with too few is caught
/// there. Its trigger volume is the collider of `captureMesh`'s object.
class TrackGapCapturerController : public Component {
  RS_COMPONENT(TrackGapCapturerController)

 public:
  static void Describe(Fields<TrackGapCapturerController>& f);

  Ref<SceneObject> capturingTrackCenterPoint;
  /// Hidden in play; its object's collider goes off on the hit.
  Ref<MeshRenderer> captureMesh;
  /// Hidden in play.
  Ref<MeshRenderer> doNotFollowMesh;
  /// Inactive until the hit.
  Ref<SceneObject> stage2Collider;
  /// Seconds the camera holds its height when the ball climbs out.
  float secondsNotToFollowY = 1.0f;

  void OnBeforeFirstFrame() override;

  /// The gap has been reached: its capture volume goes off and `stage2Collider` comes on.
  void DoHit();
};

}  // namespace rs
