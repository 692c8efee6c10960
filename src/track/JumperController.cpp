#include "track/JumperController.h"

#include "level/TrackPartController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace rs {

void JumperController::Describe(Fields<JumperController>& f) {
  using C = JumperController;
  f.Add("jumpDirection", &C::jumpDirection)
      .Add("jumpVelocity", &C::jumpVelocity)
      .Add("pad", &C::pad)
      .Add("platform", &C::platform)
      .Add("ramps", &C::ramps);
}

}  // namespace rs
