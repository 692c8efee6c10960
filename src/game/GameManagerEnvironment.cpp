// The environment switch and the two slow cycles (lighting sets, track colours) that follow the
// player's progress.

#include "game/GameManager.h"

#include "game/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

/// The next step of a cycle of `members` entries stored under `key`: back to 0 after the last.
/// The level of the step is stored with it, in one transaction: a kill between the two would
/// record the step as taken and never take it.
void AdvanceCycle(std::string_view key, size_t members, std::string_view lastChangeKey, int lastChangeLevel) {
  const int stored = Prefs::GetInt(key, 0);
  const bool fits = stored >= 0 && static_cast<size_t>(stored) + 1 < members;
  Prefs::SetInts({{lastChangeKey, lastChangeLevel}, {key, fits ? stored + 1 : 0}});
}

/// Shows the direct child of `container` at `index` and hides every other one; an index that
/// matches no child leaves them all hidden.
void ShowOnlyEnvironment(SceneObject* container, int index) {
  if (container == nullptr) {
    log::error("GameManager.environmentsContainer is not set: no environment can be shown");
    return;
  }
  for (size_t i = 0; i < container->ChildCount(); ++i) {
    container->Child(i)->SetActive(static_cast<int>(i) == index);
  }
}

}  // namespace

void GameManager::SetEnvironment(bool useCycle, int environmentID) {
  int index = environmentID;
  if (useCycle) {
    const int assignments = static_cast<int>(loopIndexEnvironmentAssignments.size());
    if (assignments == 0) {
      log::error("GameManager.loopIndexEnvironmentAssignments is empty: no environment is shown");
      index = -1;
    } else {
      int k = currentLevelLoopIndex;
      if (k >= assignments) k %= assignments;
      index = k >= 0 ? loopIndexEnvironmentAssignments[static_cast<size_t>(k)] : -1;
    }
  }
  ShowOnlyEnvironment(environmentsContainer.Get(), index);
}

void GameManager::SetNextGradientLightingSchemeID() {
  AdvanceCycle(prefkeys::kCurrentGradientLightingSchemeIndex, gradientCycleSchemes.size(),
               prefkeys::kLastGradientChangeLevel, lastGradientChangeLevel);
}

void GameManager::SetNextTrackColorSchemeID() {
  AdvanceCycle(prefkeys::kCurrentTrackColorSchemeIndex, cycledTrackColorSchemes.size(),
               prefkeys::kLastTrackColorSchemeChangedLevel, lastTrackColorSchemeChangedLevel);
}

int GameManager::ReadCycleIndex(std::string_view key, size_t count) {
  const int stored = Prefs::GetInt(key, 0);
  if (stored >= 0 && static_cast<size_t>(stored) < count) return stored;
  // A store written before the content lost cycle members would index past the list.
  if (stored != 0) {
    log::warn("preference \"{}\" = {} does not fit the {} cycle members; it restarts at 0", key, stored, count);
    Prefs::SetInt(key, 0);
  }
  return 0;
}

}  // namespace rs
