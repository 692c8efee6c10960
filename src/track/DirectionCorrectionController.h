#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "track/SpeedAdjustMode.h"

#include <vector>

namespace rs {

class MeshRenderer;

/// A course corrector: the body leaves it along the forward axis of `direction`, spinning about
/// the forward axis of `rotationAxis`, its speed kept, raised by a fraction or set.
class DirectionCorrectionController : public Component {
  RS_COMPONENT(DirectionCorrectionController)

 public:
  static void Describe(Fields<DirectionCorrectionController>& f);

  Ref<SceneObject> direction;
  Ref<SceneObject> rotationAxis;
  /// The meshes of the flippers that belong to this corrector (hidden in play).
  std::vector<Ref<MeshRenderer>> flippers;
  SpeedAdjustMode speedAdjustMode = SpeedAdjustMode::None;
  /// Fraction added to the speed in ChangeSpeedByPercentage (0.25 adds a quarter).
  float speedAdjustPercentage = 0.0f;
  /// Speed set by ChangeSpeedFixedAmount, world units per second.
  float speedAdjustFixedAmount = 0.0f;

  /// The volume and its flippers' meshes are for the level editor only.
  void OnBeforeFirstFrame() override;
};

}  // namespace rs
