// The environments and lighting sets the game ships: everything they name exists, every
// environment is dressed, and every lighting set a level can name is there.

#include "game/GameBootstrap.h"
#include "platform/data/ContentLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Template.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace rs::test {
namespace {

// An unset variable falls back to a path relative to the working directory, so the tests then have
// to run from the folder that holds "content".
std::string ContentRoot() {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  return root != nullptr ? root : "content";
}

/// The GameManager component of the main scene, as written.
nlohmann::json ShippedGameManager() {
  // Reads the raw JSON rather than a loaded scene, so the tests see which fields were written and
  // which were left out. If no component is found, the failure is recorded and an empty object
  // returned, on which the callers' `at` lookups throw.
  std::ifstream scene{std::filesystem::path(ContentRoot()) / "scenes/main.json"};
  const nlohmann::json json = nlohmann::json::parse(scene);
  for (const auto& object : json.at("objects")) {
    if (object.value("name", "") != "GameManager") continue;
    for (const auto& component : object.at("components")) {
      if (component.value("type", "") == "GameManager") return component;
    }
  }
  ADD_FAILURE() << "scenes/main.json has no GameManager component";
  return nlohmann::json::object();
}

// Component types are registered before the template is loaded, since the loader has to turn type
// names into components. The count of 20 renderers is a floor for each environment, so scenery can
// be added freely, but adding or removing a whole environment means changing the expected 5.
TEST(EnvironmentContentTest, EveryEnvironmentIsDressedWithRealMeshesAndMaterials) {
  RegisterRenderComponents();
  RegisterGameComponents();
  ContentLibrary library(ContentRoot());
  std::string error;
  const Template* environments = library.LoadTemplate("environments/environments.json", error);
  ASSERT_NE(environments, nullptr) << error;
  const SceneObject& root = environments->Root();
  // The order of the children matters beyond this count, because levels select an environment by
  // its child index.
  ASSERT_EQ(root.ChildCount(), 5u) << "meadow, lagoon (with the water), canyon, glacier, harbour";
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    std::vector<MeshRenderer*> renderers;
    root.Child(i)->GetComponentsInChildren(renderers, true);
    EXPECT_GE(renderers.size(), 20u) << root.Child(i)->Name();
    // A missing asset is reported with the object's path, and the loop goes on, so one run lists
    // every broken renderer.
    for (const MeshRenderer* r : renderers) {
      EXPECT_NE(r->GetMesh(), nullptr) << r->Owner().Path();
      EXPECT_NE(r->SharedMaterial(), nullptr) << r->Owner().Path();
    }
  }
}

TEST(EnvironmentContentTest, LightingSetsCoverEveryNameAndTheirSkiesExist) {
  const nlohmann::json manager = ShippedGameManager();
  std::set<std::string> names;
  int cycleMembers = 0;
  for (const auto& set : manager.at("environmentLightingSchemes")) {
    // A set without a written name counts as "Default", which is also one of the names required
    // below.
    const std::string name = set.value("schemeName", "Default");
    names.insert(name);
    // The comparison adds 1 or 0. Cycle members share one name, so the set of names holds it once
    // and they need a counter of their own.
    cycleMembers += name == "GradientCycleMember";
    std::string error;
    if (set.contains("skyBox")) {
      EXPECT_NE(RenderAssets::FindSkybox(set["skyBox"], error), nullptr) << error;
    } else {
      // Without a skybox the camera background is the sky: it must be chosen, not left white.
      EXPECT_TRUE(set.contains("cameraBackgroundColor")) << name;
    }
  }
  for (const char* name : {"Default", "Evening1", "Evening2", "Evening3", "Day1", "Day2", "Day3", "BonusLevel1",
                           "BonusLevel2", "BonusLevel3"}) {
    EXPECT_TRUE(names.contains(name)) << name;
  }
  // With fewer than two members a cycle would have nothing to step to.
  EXPECT_GE(cycleMembers, 2);

  int cycledSchemes = 0;
  for (const auto& scheme : manager.at("trackColorSchemes")) {
    // A scheme that leaves the flag out is not part of the cycle, but its three materials are
    // still checked.
    cycledSchemes += scheme.value("includeInProgressionCycle", false);
    for (const char* field : {"trackMaterial", "railMaterial", "specialMaterial"}) {
      std::string error;
      EXPECT_NE(RenderAssets::FindMaterial(scheme.at(field), error), nullptr) << error;
    }
  }
  EXPECT_GE(cycledSchemes, 2);
  // Normal levels choose their environment through this list; when it is empty, none is shown.
  EXPECT_FALSE(manager.at("loopIndexEnvironmentAssignments").empty());
}

}  // namespace
}  // namespace rs::test

namespace rs::test {
namespace {

// Boots the real main scene, where the tests above look only at the content it is built from.
class MainSceneLookTest : public GameFixture {};

TEST_F(MainSceneLookTest, TheFirstLevelShowsOneEnvironmentUnderItsLightingSet) {
  Boot("scenes/main.json");
  ASSERT_TRUE(Game().currentLevel);
  SceneObject* environments = Game().environmentsContainer.Get();
  ASSERT_NE(environments, nullptr);
  int shown = 0;
  // Summing the active flags catches both faults at once: 0 means nothing is shown, 2 or more
  // means environments overlap.
  for (size_t i = 0; i < environments->ChildCount(); ++i) shown += environments->Child(i)->ActiveSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_NE(RenderSettings::GetSkybox(), nullptr);
  std::string error;
  EXPECT_TRUE(ValidateSceneData(GetScene(), error)) << error;
}

}  // namespace
}  // namespace rs::test
