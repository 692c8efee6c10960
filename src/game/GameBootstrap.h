#pragma once
// What the app calls to run the game: register the game's component types before loading
// content/scenes/main.json, then check the loaded scene before the first frame.

#include <string>

namespace rs {

class Scene;

/// Registers every component type of the game (game, level, player, ads) by name, so scene
/// and template files can name them. Safe to call more than once.
void RegisterGameComponents();

/// Checks what the game relies on in the loaded scene: the "GameManager" and "AdBroker" objects
/// with their components, non-empty level lists whose entries are level templates, an item
/// template for every kind a level starts with, lighting cycle members for levels that use the
/// cycle, a non-empty track colour cycle, positive cycle periods, and valid track colour ids.
/// False with `error` naming the first broken rule (and the file or object it is in).
bool ValidateSceneData(Scene& scene, std::string& error);

/// Makes the first level load play user-facing level `level` (1-based) with the look that playing
/// the levels before it would have left (see LevelJump). For looking at a level during
/// development (`--level N`); call after ValidateSceneData, before the first frame. A level below
/// 1 is reported and changes nothing.
void StartOnLevel(Scene& scene, int level);

}  // namespace rs
