#include "level/LevelJump.h"

#include "game/GameManager.h"
#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "platform/scene/Template.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

/// One cycle as the level loads step it: at most once per user-facing level index, at multiples
/// of the period, wrapping after the last member.
struct CycleReplay {
  int period = 1;
  size_t members = 0;
  int lastChange = 0;
  int index = 0;

  void LevelLoads(int userFacingIndex) {
    if (userFacingIndex <= 0 || period <= 0 || userFacingIndex % period != 0 || userFacingIndex == lastChange) return;
    lastChange = userFacingIndex;
    index = index + 1 < static_cast<int>(members) ? index + 1 : 0;
  }
};

bool UsesLightingCycle(const Template* level) {
  const LevelController* controller = level != nullptr ? level->Root().GetComponent<LevelController>() : nullptr;
  return controller != nullptr &&
         controller->environmentLightingScheme == AmbientLightingSchemeName::GradientCycleMember;
}

}  // namespace

bool LevelJump::Apply(GameManager& manager, int userFacingLevel, std::string& error) {
  const int count = static_cast<int>(manager.levels.size());
  if (count == 0) {
    error = "--level: GameManager.levels is empty";
    return false;
  }
  if (userFacingLevel < 1) {
    error = "--level: levels are numbered from 1, got " + std::to_string(userFacingLevel);
    return false;
  }
  CycleReplay lighting{manager.gradientCycleCount, manager.gradientCycleSchemes.size()};
  CycleReplay track{manager.cycleTrackColorSchemeEveryNLevels, manager.cycledTrackColorSchemes.size()};
  // Levels before N only: the load of level N takes its own step, as in play.
  for (int n = 0; n < userFacingLevel - 1; ++n) {
    const Template* level = manager.LevelTemplate(manager.levels, static_cast<size_t>(n % count));
    if (level == nullptr) {
      error = manager.LevelFault();
      return false;
    }
    if (UsesLightingCycle(level)) lighting.LevelLoads(n);
    track.LevelLoads(n);
  }
  const int n = userFacingLevel - 1;
  // One transaction: a kill part-way must not leave the level of one jump with the loop of another.
  if (!Prefs::SetInts({{prefkeys::kCurrentLevelIndex, n % count},
                       {prefkeys::kCurrentLevelLoopIndex, n / count},
                       {prefkeys::kLastGradientChangeLevel, lighting.lastChange},
                       {prefkeys::kCurrentGradientLightingSchemeIndex, lighting.index},
                       {prefkeys::kLastTrackColorSchemeChangedLevel, track.lastChange},
                       {prefkeys::kCurrentTrackColorSchemeIndex, track.index},
                       {prefkeys::kPlayBonusLevel, 0}})) {
    error = "--level: the preference store refused the progress (see the log)";
    return false;
  }
  manager.ReloadCycleChangeLevels();
  return true;
}

}  // namespace rs
