#pragma once

namespace rs {

/// Makes the track components (the end platform, the coins, the movable pieces, launch pads,
/// path modifiers, lava and gap capturers) loadable by name.
void RegisterTrackComponents();

}  // namespace rs
