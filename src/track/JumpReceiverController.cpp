#include "track/JumpReceiverController.h"

#include "level/TrackPartController.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void JumpReceiverController::Describe(Fields<JumpReceiverController>& f) {
  using C = JumpReceiverController;
  f.Add("landingPosition", &C::landingPosition)
      .Add("resumeVelocity", &C::resumeVelocity)
      .Add("pad", &C::pad)
      .Add("platform", &C::platform)
      .Add("ramps", &C::ramps);
}

}  // namespace rs
