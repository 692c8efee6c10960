#pragma once

namespace rs {

/// Makes the player's components (and the animationControlCondition record's owner types)
/// loadable by name from scene data. Safe to call more than once.
void RegisterPlayerComponents();

}  // namespace rs
