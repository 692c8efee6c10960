/*
 * Registers the game's component types and checks the loaded data before it is played.
 * ValidateSceneData covers the scene and its lists, CheckLevelData one level template, and
 * ValidateEveryLevel all listed levels; the last two and the test level share the same level
 * checks. Each check stops at the first fault, returns false and leaves a message naming the place
 * in `error`.
 */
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

// Components are loaded by name, so this has to run before a scene or template that uses them is
// loaded.
void RegisterGameComponents() {
  TypeRegistry::Register<GameManager>();
  RegisterLevelComponents();
  RegisterPlayerComponents();
  RegisterAdsComponents();
  RegisterMetaComponents();
  RegisterTrackComponents();
}

namespace {

/// "levels[2]".
std::string EntryName(const char* field, size_t index) { return std::string(field) + "[" + std::to_string(index) + "]"; }

// Tests only that each entry names a template, without loading it. An empty third entry gives
// "GameManager.levels[2] names no level template".
bool CheckListNamesLevels(const std::vector<DeferredTemplateRef>& list, const char* field, std::string& error) {
  if (list.empty()) {
    error = std::string("GameManager.") + field + " is empty: the game needs at least one level there";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) {
      error = "GameManager." + EntryName(field, i) + " names no level template";
      return false;
    }
  }
  return true;
}

// Compares what the level refers to with the tables the GameManager really holds, so a level can
// fail because of a change made to the manager alone.
bool CheckLevelRules(const GameManager& manager, const LevelController& level, const std::string& where,
                     std::string& error) {
  std::set<StackItemMeshType> kinds;
  for (const TemplateRef& item : manager.stackItemMeshTemplates) {
    // Empty slots, and templates without the mesh controller on their root, add no kind; a level
    // starting with such a kind is refused below.
    if (!item) continue;
    if (const auto* kind = item->Root().GetComponent<StackItemMeshController>()) kinds.insert(kind->Type);
  }
  const bool hasCycleMembers = std::any_of(
      manager.environmentLightingSchemes.begin(), manager.environmentLightingSchemes.end(),
      [](const EnvironmentLightingScheme& s) { return s.schemeName == AmbientLightingSchemeName::GradientCycleMember; });
  if (!kinds.contains(level.startingPlayerStackItemType)) {
    error = where + ": its startingPlayerStackItemType (" +
            std::to_string(static_cast<int>(level.startingPlayerStackItemType)) +
            ") has no template in GameManager.stackItemMeshTemplates";
    return false;
  }
  if (level.environmentLightingScheme == AmbientLightingSchemeName::GradientCycleMember && !hasCycleMembers) {
    error = where +
            " uses the GradientCycleMember lighting, but no entry of GameManager.environmentLightingSchemes "
            "carries that name";
    return false;
  }
  // Valid ids run from 0 to size - 1: with 5 schemes, 0 to 4 pass, while -1 and 5 are refused.
  if (level.trackColorSchemeId < 0 || static_cast<size_t>(level.trackColorSchemeId) >= manager.trackColorSchemes.size()) {
    error = where + ": trackColorSchemeId " + std::to_string(level.trackColorSchemeId) + " names none of the " +
            std::to_string(manager.trackColorSchemes.size()) + " entries of GameManager.trackColorSchemes";
    return false;
  }
  // An empty string means no fault was found.
  if (const std::string fault = MovableItemController::FindConfigurationFault(level.Owner()); !fault.empty()) {
    error = where + ": " + fault;
    return false;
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
  // Without an environments container only the scene's own water can count.
  if (environments == nullptr) return water;
  // A copy, so that a bonus level can replace the list with its single environment and leave the
  // manager's assignments untouched.
  std::vector<int> shownIn = manager.loopIndexEnvironmentAssignments;
  if (level.isBonusLevel) shownIn = {level.environmentId};
  for (const int index : shownIn) {
    // Indices outside the container are skipped: with 4 environments, -1 and 4 add nothing. An
    // index listed twice only repeats the same comparison.
    if (index >= 0 && static_cast<size_t>(index) < environments->ChildCount()) {
      CollectWater(*environments->Child(static_cast<size_t>(index)), water);
    }
  }
  return water;
}

/// Water must lie below every track surface: a ball rolling under water looks broken.
bool CheckWater(const GameManager& manager, const LevelController& level, const std::string& where, std::string& error) {
  float lowest = 0.0f;
  // A level without track parts, or whose parts yield no surface, has nothing to compare and
  // passes.
  if (!level.trackParts || !TrackBounds::LowestSurfaceY(*level.trackParts, lowest)) return true;
  for (const SceneObject* water : WaterAround(manager, level)) {
    const float height = water->Position().y;
    // Equal heights are refused too: with the lowest surface at -2.0, water at -2.5 passes and
    // water at -2.0 does not.
    if (height < lowest) continue;
    error = where + ": its track surface reaches down to y = " + std::to_string(lowest) + ", but the water " +
            water->Path() + " lies at y = " + std::to_string(height) + "; water must lie below every track surface";
    return false;
  }
  return true;
}

bool CheckPlayedLevel(const GameManager& manager, const LevelController& level, const std::string& where,
                      std::string& error) {
  // The water check runs only once the rules pass, so `error` keeps the message of the first
  // fault.
  return CheckLevelRules(manager, level, where, error) && CheckWater(manager, level, where, error);
}

// Null if either the object or its component is missing, so each caller tests the result.
GameManager* ManagerOf(Scene& scene) {
  SceneObject* holder = scene.Find("GameManager");
  return holder != nullptr ? holder->GetComponent<GameManager>() : nullptr;
}

}  // namespace

bool ValidateSceneData(Scene& scene, std::string& error) {
  // Found first because all the later checks except the broker's read from it.
  GameManager* manager = ManagerOf(scene);
  if (manager == nullptr) {
    error = "the scene has no object \"GameManager\" carrying a GameManager";
    return false;
  }
  SceneObject* broker = scene.Find("AdBroker");
  if (broker == nullptr || broker->GetComponent<AdBrokerController>() == nullptr) {
    error = "the scene has no object \"AdBroker\" carrying an AdBrokerController";
    return false;
  }
  // The listed levels are built and checked when first played (CheckLevelData): reading every
  // level file here would make each start-up pay for the whole campaign.
  if (!CheckListNamesLevels(manager->levels, "levels", error)) return false;
  if (!CheckListNamesLevels(manager->bonusLevels, "bonusLevels", error)) return false;
  // The test level is an object already in the scene, not a listed template, so it can be checked
  // here without reading a file.
  if (manager->enableTestMode) {
    if (!manager->currentLevel) {
      error = "GameManager.enableTestMode is set but currentLevel names no level in the scene";
      return false;
    }
    if (!CheckPlayedLevel(*manager, *manager->currentLevel, "the test level " + manager->currentLevel->Owner().Path(),
                          error)) {
      return false;
    }
  }
  const bool hasTrackCycle =
      std::any_of(manager->trackColorSchemes.begin(), manager->trackColorSchemes.end(),
                  [](const TrackColorScheme& s) { return s.includeInProgressionCycle; });
  // One entry in the cycle is enough; the others may stay out of it.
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

// Reads the controller on the template's own root, so no instance has to be placed in the scene.
// `where` is the text that messages use to name the level.
bool CheckLevelData(const GameManager& manager, const Template& level, const std::string& where, std::string& error) {
  const auto* controller = level.Root().GetComponent<LevelController>();
  if (controller == nullptr) {
    error = "GameManager." + where + " has no LevelController on its root";
    return false;
  }
  return CheckPlayedLevel(manager, *controller, where, error);
}

// Loads each listed level in turn, so its cost grows with the campaign. Empty lists pass here;
// ValidateSceneData is what refuses them.
bool ValidateEveryLevel(Scene& scene, std::string& error) {
  GameManager* manager = ManagerOf(scene);
  if (manager == nullptr) {
    error = "the scene has no object \"GameManager\" carrying a GameManager";
    return false;
  }
  for (const char* field : {"levels", "bonusLevels"}) {
    // The field name selects the list, which keeps the name in the messages matched to the list
    // being read. Both branches are vectors of the same type, so the reference binds without a
    // copy.
    const std::vector<DeferredTemplateRef>& list = std::string(field) == "levels" ? manager->levels : manager->bonusLevels;
    for (size_t i = 0; i < list.size(); ++i) {
      const Template* level = list[i].Get(error);
      // Get leaves its reason in `error`, and the entry's name is put in front of it.
      if (level == nullptr) {
        error = "GameManager." + EntryName(field, i) + ": " + error;
        return false;
      }
      if (!CheckLevelData(*manager, *level, EntryName(field, i) + " (" + level->Source() + ")", error)) return false;
    }
  }
  return true;
}

void StartOnLevel(Scene& scene, int level) {
  GameManager* manager = ManagerOf(scene);
  if (manager == nullptr) return;
  std::string error;
  // A refused jump is only logged and nothing is returned, so the caller cannot tell that the
  // level was not applied.
  if (!LevelJump::Apply(*manager, level, error)) log::error("{}", error);
}

}  // namespace rs
