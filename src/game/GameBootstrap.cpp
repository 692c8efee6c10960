#include "game/GameBootstrap.h"

#include "ads/AdBrokerController.h"
#include "game/GameManager.h"
#include "level/LevelComponents.h"
#include "level/LevelController.h"
#include "level/LevelJump.h"
#include "level/TrackBounds.h"
#include "meta/MetaComponents.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerComponents.h"
#include "player/StackItemMeshController.h"
#include "track/MovableItemController.h"
#include "track/TrackComponents.h"

#include <algorithm>
#include <set>

namespace rs {

void RegisterGameComponents() {
  TypeRegistry::Register<GameManager>();
  RegisterLevelComponents();
  RegisterPlayerComponents();
  RegisterAdsComponents();
  RegisterMetaComponents();
  RegisterTrackComponents();
}

namespace {

struct LevelEntry {
  const LevelController* level = nullptr;
  std::string where;  // "levels[2] (content/levels/level03.json)"
};

bool CollectLevels(const std::vector<TemplateRef>& list, const char* field, std::vector<LevelEntry>& out,
                   std::string& error) {
  if (list.empty()) {
    error = std::string("GameManager.") + field + " is empty: the game needs at least one level there";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
    if (!list[i]) {
      error = "GameManager." + where + " names no level template";
      return false;
    }
    const auto* level = list[i]->Root().GetComponent<LevelController>();
    if (level == nullptr) {
      error = "GameManager." + where + " (" + list[i]->Source() + ") has no LevelController on its root";
      return false;
    }
    out.push_back(LevelEntry{level, where + " (" + list[i]->Source() + ")"});
  }
  return true;
}

bool CheckLevels(const GameManager& manager, const std::vector<LevelEntry>& levels, std::string& error) {
  std::set<StackItemMeshType> kinds;
  for (const TemplateRef& item : manager.stackItemMeshTemplates) {
    if (!item) continue;
    if (const auto* kind = item->Root().GetComponent<StackItemMeshController>()) kinds.insert(kind->Type);
  }
  const bool hasCycleMembers = std::any_of(
      manager.environmentLightingSchemes.begin(), manager.environmentLightingSchemes.end(),
      [](const EnvironmentLightingScheme& s) { return s.schemeName == AmbientLightingSchemeName::GradientCycleMember; });
  for (const LevelEntry& entry : levels) {
    const LevelController& level = *entry.level;
    if (!kinds.contains(level.startingPlayerStackItemType)) {
      error = entry.where + ": its startingPlayerStackItemType (" +
              std::to_string(static_cast<int>(level.startingPlayerStackItemType)) +
              ") has no template in GameManager.stackItemMeshTemplates";
      return false;
    }
    if (level.environmentLightingScheme == AmbientLightingSchemeName::GradientCycleMember && !hasCycleMembers) {
      error = entry.where +
              " uses the GradientCycleMember lighting, but no entry of GameManager.environmentLightingSchemes "
              "carries that name";
      return false;
    }
    if (level.trackColorSchemeId < 0 ||
        static_cast<size_t>(level.trackColorSchemeId) >= manager.trackColorSchemes.size()) {
      error = entry.where + ": trackColorSchemeId " + std::to_string(level.trackColorSchemeId) +
              " names none of the " + std::to_string(manager.trackColorSchemes.size()) +
              " entries of GameManager.trackColorSchemes";
      return false;
    }
    if (const std::string fault = MovableItemController::FindConfigurationFault(level.Owner()); !fault.empty()) {
      error = entry.where + ": " + fault;
      return false;
    }
  }
  return true;
}

/// Every object tagged "Water" at or under `object`, shown or not.
void CollectWater(SceneObject& object, std::vector<const SceneObject*>& out) {
  if (object.CompareTag("Water")) out.push_back(&object);
  for (size_t i = 0; i < object.ChildCount(); ++i) CollectWater(*object.Child(i), out);
}

/// The water a level can be shown with: the scene's own when the level turns it on, and that of
/// every environment it can stand in (its own for a bonus level, any of the loop's for the others).
std::vector<const SceneObject*> WaterAround(const GameManager& manager, const LevelController& level) {
  std::vector<const SceneObject*> water;
  if (level.enableWater && manager.water) water.push_back(manager.water.Get());
  SceneObject* environments = manager.environmentsContainer.Get();
  if (environments == nullptr) return water;
  std::vector<int> shownIn = manager.loopIndexEnvironmentAssignments;
  if (level.isBonusLevel) shownIn = {level.environmentId};
  for (const int index : shownIn) {
    if (index >= 0 && static_cast<size_t>(index) < environments->ChildCount()) {
      CollectWater(*environments->Child(static_cast<size_t>(index)), water);
    }
  }
  return water;
}

/// Water must lie below every track surface: a ball rolling under water looks broken.
bool CheckWater(const GameManager& manager, const std::vector<LevelEntry>& levels, std::string& error) {
  for (const LevelEntry& entry : levels) {
    const LevelController& level = *entry.level;
    float lowest = 0.0f;
    if (!level.trackParts || !TrackBounds::LowestSurfaceY(*level.trackParts, lowest)) continue;
    for (const SceneObject* water : WaterAround(manager, level)) {
      const float height = water->Position().y;
      if (height < lowest) continue;
      error = entry.where + ": its track surface reaches down to y = " + std::to_string(lowest) + ", but the water " +
              water->Path() + " lies at y = " + std::to_string(height) + "; water must lie below every track surface";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ValidateSceneData(Scene& scene, std::string& error) {
  SceneObject* holder = scene.Find("GameManager");
  GameManager* manager = holder != nullptr ? holder->GetComponent<GameManager>() : nullptr;
  if (manager == nullptr) {
    error = "the scene has no object \"GameManager\" carrying a GameManager";
    return false;
  }
  SceneObject* broker = scene.Find("AdBroker");
  if (broker == nullptr || broker->GetComponent<AdBrokerController>() == nullptr) {
    error = "the scene has no object \"AdBroker\" carrying an AdBrokerController";
    return false;
  }
  std::vector<LevelEntry> levels;
  if (!CollectLevels(manager->levels, "levels", levels, error)) return false;
  if (!CollectLevels(manager->bonusLevels, "bonusLevels", levels, error)) return false;
  if (manager->enableTestMode) {
    if (!manager->currentLevel) {
      error = "GameManager.enableTestMode is set but currentLevel names no level in the scene";
      return false;
    }
    levels.push_back(LevelEntry{manager->currentLevel.Get(), "the test level " + manager->currentLevel->Owner().Path()});
  }
  if (!CheckLevels(*manager, levels, error)) return false;
  if (!CheckWater(*manager, levels, error)) return false;
  const bool hasTrackCycle =
      std::any_of(manager->trackColorSchemes.begin(), manager->trackColorSchemes.end(),
                  [](const TrackColorScheme& s) { return s.includeInProgressionCycle; });
  if (!hasTrackCycle) {
    error = "no entry of GameManager.trackColorSchemes has includeInProgressionCycle set: the track colour "
            "cycle would be empty";
    return false;
  }
  if (manager->gradientCycleCount <= 0) {
    error = "GameManager.gradientCycleCount must be positive, is " + std::to_string(manager->gradientCycleCount);
    return false;
  }
  if (manager->cycleTrackColorSchemeEveryNLevels <= 0) {
    error = "GameManager.cycleTrackColorSchemeEveryNLevels must be positive, is " +
            std::to_string(manager->cycleTrackColorSchemeEveryNLevels);
    return false;
  }
  return true;
}

void StartOnLevel(Scene& scene, int level) {
  SceneObject* holder = scene.Find("GameManager");
  GameManager* manager = holder != nullptr ? holder->GetComponent<GameManager>() : nullptr;
  if (manager == nullptr) return;
  std::string error;
  if (!LevelJump::Apply(*manager, level, error)) log::error("{}", error);
}

}  // namespace rs
