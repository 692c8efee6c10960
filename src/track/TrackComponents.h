#pragma once

namespace rs {

/// Makes the track components (EndPlatformController) loadable by name.
void RegisterTrackComponents();

}  // namespace rs
