#pragma once

namespace rs {

/// Registers the meta-game's component types by name for scene data.
void RegisterMetaComponents();

}  // namespace rs
