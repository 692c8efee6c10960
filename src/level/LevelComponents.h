#pragma once

namespace rs {

/// Makes the level components (LevelController, TrackPartController, TrackMeshBuilder) loadable by
/// name, and has the content library expand level files written in the compact track notation.
void RegisterLevelComponents();

}  // namespace rs
