// The level's look after its initialisation: lighting sets, track colours and environments that
// the level flow and level tools apply over what the template chose.

#include "game/GameManager.h"
#include "level/EnvironmentLighting.h"
#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace rs {

// Works only after InitLevel has stored the manager. Each check returns before anything is
// applied, so a failed call leaves the lighting untouched.
void LevelController::OverrideLightingScheme(int lightingSchemeID, bool isGradientCycleMember) {
  GameManager* manager = gameManager.Get();
  Scene* scene = GetScene();
  if (manager == nullptr || scene == nullptr) {
    log::error("{}: OverrideLightingScheme before InitLevel (no GameManager)", Owner().Path());
    return;
  }
  const auto& sets = isGradientCycleMember ? manager->gradientCycleSchemes : manager->environmentLightingSchemes;
  // With three sets, 0 to 2 pass, while -1 and 3 are logged and ignored.
  if (lightingSchemeID < 0 || static_cast<size_t>(lightingSchemeID) >= sets.size()) {
    log::error("{}: lighting set {} is outside GameManager.{} (size {}); the lighting stays as it is",
               Owner().Path(), lightingSchemeID,
               isGradientCycleMember ? "gradientCycleSchemes" : "environmentLightingSchemes", sets.size());
    return;
  }
  ApplyEnvironmentLightingScheme(sets[static_cast<size_t>(lightingSchemeID)], *scene);
}

// Before InitLevel the list is empty and this does nothing, without a report. References that no
// longer resolve are skipped.
void LevelController::OverrideTrackColorScheme(int colorSchemeID, bool useCycledSchemes) {
  for (const Ref<TrackPartController>& part : trackPartList) {
    if (TrackPartController* p = part.Get()) p->OverrideTrackColorScheme(colorSchemeID, useCycledSchemes);
  }
}

void LevelController::OverrideTrackColors(const ColorRGBA& trackColor, const ColorRGBA& barrierColor,
                                          const ColorRGBA& barrierDetailColor) {
  for (const Ref<TrackPartController>& part : trackPartList) {
    if (TrackPartController* p = part.Get()) p->OverrideTrackColors(trackColor, barrierColor, barrierDetailColor);
  }
}

// Passing false selects the environment by id, as InitLevel does for a bonus level. The id goes to
// the manager unchecked, and the level's enableWater has no say here.
void LevelController::OverrideEnvironment(int overrideEnvironmentID) {
  GameManager* manager = gameManager.Get();
  if (manager == nullptr) {
    log::error("{}: OverrideEnvironment before InitLevel (no GameManager)", Owner().Path());
    return;
  }
  // The water belongs to the lagoon, environment 1, and to no other.
  SceneObject* water = manager->water.Get();
  // Hidden first whatever the id, so changing from environment 1 to 2 leaves no water behind; for
  // id 1 it is switched on again once the environment is set.
  if (water != nullptr) water->SetActive(false);
  manager->SetEnvironment(false, overrideEnvironmentID);
  if (water != nullptr && overrideEnvironmentID == 1) water->SetActive(true);
}

}  // namespace rs
