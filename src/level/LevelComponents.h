#pragma once

namespace rs {

/// Makes the level components (LevelController, TrackPartController) loadable by name.
void RegisterLevelComponents();

}  // namespace rs
