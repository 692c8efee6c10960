#pragma once
#include <string>

namespace rs {

class GameManager;

/// The `--level N` hook for looking at a level: writes the preference keys so that the next
/// normal level load plays user-facing level N (1-based) with the lighting set, track colours and
/// environment that playing levels 1 to N-1 in order would have left, whatever progress the
/// store held before. Call it after the scene is loaded and before the first level loads (the
/// publisher's ready notification comes in the next frame); the GameManager's copies of the
/// cycles' last-change levels, read when it was created, are read again.
class LevelJump {
 public:
  /// False with `error` when N is below 1, the GameManager has no levels, or a level before N
  /// (whose lighting the jump replays) cannot be built.
  static bool Apply(GameManager& manager, int userFacingLevel, std::string& error);
};

}  // namespace rs
