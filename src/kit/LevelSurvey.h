#pragma once
#include "level/TrackFeatureKinds.h"
#include "level/TrackLayout.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace rs {

class ContentLibrary;

/// One level the game plays, as the main scene lists it.
struct LevelFile {
  std::string file;  // "levels/level_03.json"
  bool bonus = false;
  int number = 0;    // user-facing, 1-based, within its list
  /// "3", or "b1" for the first bonus level.
  std::string Label() const {
    // Formatted, not concatenated: GCC 12 misjudges the inline concatenation in Release.
    char text[16];
    std::snprintf(text, sizeof text, "%s%d", bonus ? "b" : "", number);
    return text;
  }
};

/// What a level holds, from its compact track.
struct LevelFigures {
  int parts = 0;
  float length = 0.0f;
  /// Coins laid by its rows and grids.
  int coins = 0;
  /// Items on offer: pickups and the contents of chests.
  int pickups = 0;
  std::map<std::string, int> features;
  /// Seconds the run should take at the level's speeds.
  float expectedSeconds = 0.0f;
};

/// The static checks of `rollstack levels check` and the figures of `levels stats`, level by
/// level: the file builds as a template (every field, reference and template in it resolves),
/// its compact track lays out, water shown by the level lies below every track surface, and
/// every pickup, chest and coin row lies where the steered ball can reach it.
class LevelSurvey {
 public:
  /// The normal and bonus levels of the main scene, in order. False and `error` when the scene
  /// file cannot be read or its GameManager lists none.
  static bool ReadLevelList(const ContentLibrary& library, std::vector<LevelFile>& levels, std::string& error);
  /// Checks one level; the faults found go to `problems` (each naming the file and the place).
  static void Check(ContentLibrary& library, const LevelFile& level, LevelFigures& figures,
                    std::vector<std::string>& problems);
  /// The figures of a laid-out track; `cruiseSpeed` is the speed the ball keeps on it.
  static LevelFigures Figures(const TrackLayout& layout, float cruiseSpeed);
  /// Faults of a laid-out track: water above a surface, features out of reach.
  static void CheckLayout(const TrackLayout& layout, const TrackKit& kit, bool water, float waterY,
                          std::vector<std::string>& problems);
};

}  // namespace rs
