/*
 * Registers the camera hold time, in seconds, with zero as its lowest value.
 */
#include "track/DoNotFollowYController.h"


namespace rs {

void DoNotFollowYController::Describe(Fields<DoNotFollowYController>& f) {
  using C = DoNotFollowYController;
  f.Add("secondsNotToFollowY", &C::secondsNotToFollowY).Range(0);
}

}  // namespace rs
