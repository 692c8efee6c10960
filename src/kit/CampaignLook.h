#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rs {

class ContentLibrary;

/// How a normal level should look when a player reaches it in order, from the settings of the
/// main scene alone: the environment of its loop, the sky of its lighting set (its own, or the
/// lighting cycle's current member) and the material of its track (always the track colour
/// cycle's current scheme). Each cycle steps at most once per user-facing level, at multiples of
/// its period, the lighting cycle only on levels that follow it.
struct LevelLook {
  std::string environment;
  std::string sky;
  std::string track;
  /// The lighting cycle's member, or -1 when the level names its own lighting set.
  int lightingMember = -1;
  int trackScheme = 0;
};

/// The settings that decide the look, and the cycles stepped level by level as loads step them.
class CampaignLook {
 public:
  struct Settings {
    /// Per normal level, in order: the lighting set it names ("GradientCycleMember" follows the cycle).
    std::vector<std::string> levelLighting;
    std::vector<std::string> levelFiles;
    std::vector<std::string> environments;  // names, by environment index
    std::vector<int> loopEnvironments;      // environment index per loop
    int lightingPeriod = 4;
    int trackPeriod = 8;
    std::vector<std::string> cycleSkies;     // the lighting cycle's members, in order
    std::vector<std::pair<std::string, std::string>> namedSkies;  // lighting set name, sky
    std::vector<std::string> cycleTracks;    // track materials of the track colour cycle
  };

  explicit CampaignLook(Settings settings) : settings_(std::move(settings)) {}
  /// Reads the settings from the main scene of `library` (and the level files it lists). False
  /// and `error` naming the file and field when one is missing.
  static bool Read(const ContentLibrary& library, Settings& settings, std::string& error);

  /// The look of user-facing level `level` (1-based). Levels must be asked for in order, from
  /// level 1, as a player reaches them.
  LevelLook Next(int level);
  const Settings& Get() const { return settings_; }

 private:
  Settings settings_;
  int lightingMember_ = 0;
  int lastLightingChange_ = 0;
  int trackScheme_ = 0;
  int lastTrackChange_ = 0;
  std::string sky_;  // a lighting set that is not found leaves the previous sky
};

}  // namespace rs
