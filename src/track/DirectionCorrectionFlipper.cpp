/*
 * Only registers the two references of the volume, the corrector to turn and the object giving the
 * orientation.
 */
#include "track/DirectionCorrectionFlipper.h"

#include "track/DirectionCorrectionController.h"

namespace rs {

void DirectionCorrectionFlipper::Describe(Fields<DirectionCorrectionFlipper>& f) {
  using C = DirectionCorrectionFlipper;
  f.Add("assignedCourseCorrector", &C::assignedCourseCorrector)
      .Add("newDirectionOnHit", &C::newDirectionOnHit);
}

}  // namespace rs
