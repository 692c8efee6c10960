/*
 * Loads the real main scene and checks that its data holds together: the opening level, each level
 * template and the cover shown while the publisher starts. Two tests boot the game fully. The last
 * one delays the publisher and stops after a single frame, then reads the draw list to see what
 * would be on screen before a level exists.
 */
#include "support/GameFixture.h"

#include "game/GameBootstrap.h"
#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "meta/SpinnerPanelController.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>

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
  // The mesh templates must match in number exactly, while the scheme and environment counts are
  // lower bounds, so more of those can be added without touching this test.
  EXPECT_EQ(Game().stackItemMeshTemplates.size(), 66u);
  EXPECT_GE(Game().trackColorSchemes.size(), 6u);
  EXPECT_GE(Game().environmentLightingSchemes.size(), 6u);
  EXPECT_GE(Find("Environments").ChildCount(), 3u);
  EXPECT_TRUE(sdks_->ContractViolations().empty());
  // The first level wears the first member of the track colour cycle.
  const TrackPartController& first = *Game().currentLevel->trackPartList.front();
  ASSERT_FALSE(first.mainPlatformMeshes.empty());
  // Compares addresses: the mesh must share the scheme's own material object, and a copy that
  // looks the same would fail.
  EXPECT_EQ(first.mainPlatformMeshes[0]->SharedMaterial(), Game().cycledTrackColorSchemes[0].trackMaterial.get());
}

TEST_F(MainSceneTest, EveryLevelTemplateBuildsItsTrack) {
  Boot("scenes/main.json");
  // The game reads a level when it is first played; here every shipped one must hold up.
  std::string error;
  EXPECT_TRUE(ValidateEveryLevel(GetScene(), error)) << error;
  for (const Template* level : EveryLevel()) {
    // Adds the template's source to any failure inside the loop, which tells the levels apart.
    SCOPED_TRACE(level->Source());
    // Reads the controller from the template's own root, so no level has to be instantiated.
    const auto* controller = level->Root().GetComponent<LevelController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->trackParts);
    size_t parts = 0;
    for (size_t i = 0; i < controller->trackParts->ChildCount(); ++i) {
      // Only direct children that carry a TrackPartController count towards the minimum of eight;
      // other children are passed over.
      parts += controller->trackParts->Child(i)->GetComponent<TrackPartController>() != nullptr ? 1 : 0;
    }
    EXPECT_GE(parts, 8u);
  }
}

TEST_F(MainSceneTest, UntilTheFirstLevelStandsTheSpinnerCoversTheWholeScreen) {
  // Must be set before Load, and is long enough that the single frame below ends with the
  // publisher still starting.
  Publisher().SetStartDelay(10.0);  // the publisher is still starting
  ASSERT_TRUE(Load("scenes/main.json"));
  Frames(1);
  ASSERT_FALSE(Game().currentLevel);
  SceneObject& spinner = Game().spinnerPanel->Owner();
  UiDrawList list;
  list.Build(540, 1170);
  const auto& items = list.Items();
  // Matches the picture on the spinner object itself, not one on a child. Items are listed in
  // drawing order, so whatever follows the match is painted over it.
  const auto cover = std::find_if(items.begin(), items.end(), [&](const UiDrawItem& item) {
    return item.image != nullptr && &item.image->Owner() == &spinner;
  });
  ASSERT_NE(cover, items.end()) << "the spinner is not drawn";
  EXPECT_EQ(cover->image->Color().a, 1.0f) << "the HUD shows through the spinner";
  const UiRect& rect = cover->rect->LocalRect();
  // Both sizes are in canvas units, so the screen's 540 by 1170 pixels are not used here.
  EXPECT_GE(rect.size.x, cover->canvas->Rect().size.x);
  EXPECT_GE(rect.size.y, cover->canvas->Rect().size.y);
  // Nothing but the spinner's own picture and caption is drawn above it.
  for (auto it = cover + 1; it != items.end(); ++it) {
    EXPECT_TRUE(it->Graphic().Owner().IsChildOf(spinner)) << it->Graphic().Owner().Path() << " is drawn over the spinner";
  }
  // The floating text template is never shown itself; only its pooled copies are.
  for (const UiDrawItem& item : items) {
    // The pooled copies are separate labels with addresses of their own, so they pass this check.
    EXPECT_NE(item.label, Game().bonusPointsTextTemplate.Get()) << "a stray floating text";
  }
}

}  // namespace
}  // namespace rs::test
