#include "track/TrackComponents.h"

#include "track/EndPlatformController.h"

namespace rs {

void RegisterTrackComponents() { TypeRegistry::Register<EndPlatformController>(); }

}  // namespace rs
