#include "track/JumpSpotController.h"

#include "player/PlayerController.h"

namespace rs {

void JumpSpotController::Describe(Fields<JumpSpotController>& f) {
  using C = JumpSpotController;
  f.Add("jumpForce", &C::jumpForce);
}

}  // namespace rs
