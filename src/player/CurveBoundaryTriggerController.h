#pragma once
#include "platform/scene/Component.h"

namespace rs {

class CurveSmootherController;

/// A boundary volume at one end of an arch: the body entering it toggles the arch's smoother.
class CurveBoundaryTriggerController : public Component {
  RS_COMPONENT(CurveBoundaryTriggerController)

 public:
  static void Describe(Fields<CurveBoundaryTriggerController>& f);

  Ref<CurveSmootherController> parentCurveSmoother;
};

}  // namespace rs
