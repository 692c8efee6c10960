#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

/// A volume that snaps the flagged coordinates of the body's position to `correctedPosition`.
class PositionCorrectionController : public Component {
  RS_COMPONENT(PositionCorrectionController)

 public:
  static void Describe(Fields<PositionCorrectionController>& f);

  Ref<SceneObject> correctedPosition;
  bool correctX = false;
  bool correctY = false;
  bool correctZ = false;

  /// The volume's mesh is for the level editor only: hidden in play.
  void OnBeforeFirstFrame() override;
};

}  // namespace rs
