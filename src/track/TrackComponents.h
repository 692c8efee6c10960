#pragma once

namespace rs {

/// Makes the track components (the end platform, the coin generators and the coin) loadable by name.
void RegisterTrackComponents();

}  // namespace rs
