#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace rs {

class DirectionCorrectionController;

/// A volume that turns its course corrector to a new orientation when the body enters it.
class DirectionCorrectionFlipper : public Component {
  RS_COMPONENT(DirectionCorrectionFlipper)

 public:
  static void Describe(Fields<DirectionCorrectionFlipper>& f);

  Ref<DirectionCorrectionController> assignedCourseCorrector;
  /// Its world rotation is what the corrector takes.
  Ref<SceneObject> newDirectionOnHit;
};

}  // namespace rs
