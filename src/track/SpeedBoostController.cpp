/*
 * Describes the boost's amount and time by name, giving only the time a minimum of 0.
 */
#include "track/SpeedBoostController.h"


namespace rs {

void SpeedBoostController::Describe(Fields<SpeedBoostController>& f) {
  using C = SpeedBoostController;
  f.Add("speedBoostAmount", &C::speedBoostAmount)
      .Add("speedBoostTime", &C::speedBoostTime)
      .Range(0);
}

}  // namespace rs
