#pragma once

namespace rs {

/// Makes the track components (the end platform, the coins, the movable pieces) loadable by name.
void RegisterTrackComponents();

}  // namespace rs
