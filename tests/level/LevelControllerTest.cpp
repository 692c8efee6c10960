/*
 * Initialises a level inside a booted game and checks what that does to its surroundings: the list
 * of track parts, the ball's position, the sun and the visible environment. Each test boots first,
 * because initialisation takes the game manager and reads its lighting sets. The scan level is
 * then added next to whatever the boot loaded, and its fields are changed before InitLevel, which
 * acts on them.
 */
#include "support/GameFixture.h"

#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerController.h"

namespace rs::test {
namespace {

class LevelControllerTest : public GameFixture {
 protected:
  /// The scan test level, instantiated into the booted test scene (not yet initialised).
  LevelController& ScanLevel() {
    std::string error;
    const Template* source = library_.LoadTemplate("tests/levels/scan_level.json", error);
    EXPECT_NE(source, nullptr) << error;
    return *GetScene().Instantiate(*source)->GetComponent<LevelController>();
  }
};

// Keeps the list's order, so comparing the names also checks the order in which parts were found.
std::vector<std::string> PartNames(const LevelController& level) {
  std::vector<std::string> names;
  for (const Ref<TrackPartController>& part : level.trackPartList) names.push_back(part->Owner().Name());
  return names;
}

TEST_F(LevelControllerTest, ScansDirectPartsAndContainerChildrenOnly) {
  Boot();
  LevelController& level = ScanLevel();
  level.InitLevel(&Game());
  // A tagged part is a part (its children are not scanned); a container inside a container counts
  // as a part itself; grandchildren outside containers are never scanned.
  EXPECT_EQ(PartNames(level), (std::vector<std::string>{"partA", "taggedPart", "c1", "c2", "inner"}));
  for (const Ref<TrackPartController>& part : level.trackPartList) EXPECT_EQ(part->level.Get(), &level);
  EXPECT_EQ(level.gameManager.Get(), &Game());
}

// InitLevel does not clear the list: the scan level's 5 parts become 10 after a second call. Code
// that walks the list would then meet each part twice.
TEST_F(LevelControllerTest, InitialisingAgainAppendsRepeats) {
  Boot();
  LevelController& level = ScanLevel();
  level.InitLevel(&Game());
  level.InitLevel(&Game());
  EXPECT_EQ(level.trackPartList.size(), 10u);
}

TEST_F(LevelControllerTest, PlacesTheBallAtTheDropPoint) {
  Boot();
  LevelController& level = ScanLevel();
  level.InitLevel(&Game());
  EXPECT_EQ(Game().player->Owner().Position(), level.ballDropPosition->Position());
}

TEST_F(LevelControllerTest, AppliesEveryLightingSetOfItsNameAndTheLastWins) {
  Boot();
  EnvironmentLightingScheme second;
  second.schemeName = AmbientLightingSchemeName::Day1;
  second.directionalLightColor = ColorRGBA{0.5f, 0.25f, 1.0f, 1.0f};
  // Appended behind the scene's own sets, so it is the last to be applied and its colour is the
  // one that remains.
  Game().environmentLightingSchemes.push_back(second);
  ScanLevel().InitLevel(&Game());
  EXPECT_EQ(Light::Sun()->color, second.directionalLightColor);
}

TEST_F(LevelControllerTest, UnknownLightingNameKeepsThePreviousLighting) {
  Boot();
  // Taken after the boot and before the scan level exists, so it holds the light the earlier level
  // left.
  const ColorRGBA before = Light::Sun()->color;
  LevelController& level = ScanLevel();
  level.environmentLightingScheme = AmbientLightingSchemeName::Evening3;
  level.InitLevel(&Game());
  EXPECT_EQ(Light::Sun()->color, before);
}

TEST_F(LevelControllerTest, BonusLevelShowsItsOwnEnvironment) {
  // Stored before the boot, so the game starts with it. A normal level would go by this loop
  // index; the bonus level must show its own id, 2, instead.
  Prefs().SetInt("CurrentLevelLoopIndex", 1);
  Boot();
  LevelController& level = ScanLevel();
  level.isBonusLevel = true;
  level.environmentId = 2;
  level.InitLevel(&Game());
  SceneObject& environments = Find("Environments");
  EXPECT_FALSE(environments.Child(1)->ActiveSelf());
  EXPECT_TRUE(environments.Child(2)->ActiveSelf());
}

}  // namespace
}  // namespace rs::test
