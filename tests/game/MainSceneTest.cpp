#include "support/GameFixture.h"

#include "game/GameBootstrap.h"
#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Template.h"
#include "platform/ui/TextLabel.h"

namespace rs::test {
namespace {

using MainSceneTest = GameFixture;

TEST_F(MainSceneTest, LoadsValidatesAndStartsOnLevelOne) {
  Boot("scenes/main.json");
  std::string error;
  EXPECT_TRUE(ValidateSceneData(GetScene(), error)) << error;
  ASSERT_TRUE(Game().currentLevel);
  EXPECT_EQ(Game().levelText->Text(), "LEVEL 1");
  EXPECT_FALSE(Game().currentLevel->trackPartList.empty());
  EXPECT_EQ(Game().stackItemMeshTemplates.size(), 66u);
  EXPECT_GE(Game().trackColorSchemes.size(), 6u);
  EXPECT_GE(Game().environmentLightingSchemes.size(), 6u);
  EXPECT_GE(Find("Environments").ChildCount(), 3u);
  EXPECT_TRUE(sdks_->ContractViolations().empty());
  // The first level wears the first member of the track colour cycle.
  const TrackPartController& first = *Game().currentLevel->trackPartList.front();
  ASSERT_FALSE(first.mainPlatformMeshes.empty());
  EXPECT_EQ(first.mainPlatformMeshes[0]->SharedMaterial(), Game().cycledTrackColorSchemes[0].trackMaterial.get());
}

TEST_F(MainSceneTest, EveryLevelTemplateBuildsItsTrack) {
  Boot("scenes/main.json");
  std::vector<TemplateRef> all = Game().levels;
  all.insert(all.end(), Game().bonusLevels.begin(), Game().bonusLevels.end());
  for (const TemplateRef& level : all) {
    SCOPED_TRACE(level->Source());
    const auto* controller = level->Root().GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->trackParts);
    size_t parts = 0;
    for (size_t i = 0; i < controller->trackParts->ChildCount(); ++i) {
      parts += controller->trackParts->Child(i)->GetComponent<TrackPartController>() != nullptr ? 1 : 0;
    }
    EXPECT_GE(parts, 8u);
  }
}

}  // namespace
}  // namespace rs::test
