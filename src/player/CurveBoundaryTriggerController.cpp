/*
 * Exposes the volume's link to its curve smoother as a named field, parentCurveSmoother.
 */
#include "player/CurveBoundaryTriggerController.h"

#include "player/CurveSmootherController.h"

namespace rs {

void CurveBoundaryTriggerController::Describe(Fields<CurveBoundaryTriggerController>& f) {
  f.Add("parentCurveSmoother", &CurveBoundaryTriggerController::parentCurveSmoother);
}

}  // namespace rs
