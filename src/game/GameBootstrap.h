#pragma once
// What the app calls to run the game: register the game's component types before loading
// content/scenes/main.json, then check the loaded scene before the first frame.

#include <string>

namespace rs {

class GameManager;
class Scene;
class Template;

/// Registers every component type of the game (game, level, player, ads) by name, so scene
/// and template files can name them. Safe to call more than once.
void RegisterGameComponents();

/// Checks what the game relies on in the loaded scene: the "GameManager" and "AdBroker" objects
/// with their components, non-empty level lists whose entries name level files, a non-empty track
/// colour cycle and positive cycle periods; and the test level (test mode) as CheckLevelData does.
/// The listed levels are read only when first played, and checked then. False with `error` naming
/// the first broken rule (and the file or object it is in).
bool ValidateSceneData(Scene& scene, std::string& error);

/// Checks one built level against the scene it is played in: a LevelController on its root, an
/// item template for the kind it starts with, lighting cycle members when it uses the cycle, a
/// valid track colour id, movable items set up, and water shown with it below its track. `where`
/// names it in the message ("levels[2] (content/levels/level_03.json)").
bool CheckLevelData(const GameManager& manager, const Template& level, const std::string& where, std::string& error);

/// Builds and checks (CheckLevelData) every level the scene's GameManager lists: for the tests and
/// tools that must see a designer's fault in any level, not only in those a run plays.
bool ValidateEveryLevel(Scene& scene, std::string& error);

/// Makes the first level load play user-facing level `level` (1-based) with the look that playing
/// the levels before it would have left (see LevelJump). For looking at a level during
/// development (`--level N`); call after ValidateSceneData, before the first frame. A level below
/// 1 is reported and changes nothing.
void StartOnLevel(Scene& scene, int level);

}  // namespace rs
