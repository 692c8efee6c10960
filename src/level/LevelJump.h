#pragma once
#include <string>

namespace rs {

class GameManager;

/// The `--level N` hook for looking at a level: writes the preference keys so that the next
/// normal level load plays user-facing level N (1-based) with the lighting set, track colours and
/// environment that playing levels 1 to N-1 in order would have left. Call it after the scene is
/// loaded and before the first level loads (the publisher's ready notification comes in the
/// next frame), on a store that holds no progress of its own (e.g. `--prefs` to a fresh file):
/// the GameManager read its last-change levels when it was created.
class LevelJump {
 public:
  /// False with `error` when N is below 1 or the GameManager has no levels.
  static bool Apply(const GameManager& manager, int userFacingLevel, std::string& error);
};

}  // namespace rs
