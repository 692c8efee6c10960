/*
 * Checks the list of item kinds and the content template behind each one. The enum's name table
 * drives both tests: the first proves that its values run from 0 upwards in order, the second
 * loads one template per name, instantiates it and inspects the copy. A kind added to the enum
 * therefore needs a template file of the same name, a size that fits a slot and a look that no
 * other kind has.
 */
#include "platform/data/ContentLibrary.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "player/PlayerComponents.h"
#include "player/StackItemMeshController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace rs::test {
namespace {

// The largest an item may be: it sits in a slot one unit tall with a 0.1 gap to the next.
constexpr float kSlotHalfSize = 0.45f;

// Without the environment variable the path is relative, so the tests then depend on the working
// directory.
std::string ContentRoot() {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  return root != nullptr ? root : "content";
}

TEST(StackItemMeshTypeTest, SixtySixKindsNumberedWithoutGaps) {
  const auto& values = EnumNames<StackItemMeshType>::values;
  ASSERT_EQ(std::size(values), static_cast<size_t>(kStackItemMeshTypeCount));
  for (int i = 0; i < kStackItemMeshTypeCount; ++i) EXPECT_EQ(static_cast<int>(values[i].second), i);
  EXPECT_STREQ(StackItemMeshTypeName(StackItemMeshType::GemPink), "GemPink");
  // Valid values end at 65, so 66 is the first one past the end and must yield the placeholder
  // name instead of reading beyond the table.
  EXPECT_STREQ(StackItemMeshTypeName(static_cast<StackItemMeshType>(66)), "?");
}

TEST(StackItemTemplatesTest, EveryKindHasADistinctItemThatFitsItsSlot) {
  Engine engine;
  RegisterRenderComponents();
  RegisterPlayerComponents();
  ContentLibrary library(ContentRoot());
  std::set<std::string> looks;
  for (const auto& [name, type] : EnumNames<StackItemMeshType>::values) {
    SCOPED_TRACE(name);
    std::string error;
    // The file name is the enum name as spelled, for example templates/stackitems/GemPink.json for
    // GemPink.
    const Template* item = library.LoadTemplate(std::string("templates/stackitems/") + name + ".json", error);
    ASSERT_NE(item, nullptr) << error;
    SceneObject* copy = engine.GetScene().Instantiate(*item);
    const auto* mesh = copy->GetComponent<StackItemMeshController>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Type, type);
    EXPECT_TRUE(mesh->DestructMaterial);
    EXPECT_EQ(mesh->pointValue, 1);

    std::vector<MeshRenderer*> renderers;
    copy->GetComponentsInChildren(renderers);
    ASSERT_FALSE(renderers.empty());
    std::string look;
    for (MeshRenderer* renderer : renderers) {
      ASSERT_NE(renderer->GetMesh(), nullptr);
      const Bounds box = renderer->PartBounds(0);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(box.min[axis], -kSlotHalfSize - 1e-3f) << renderer->Owner().Name();
        EXPECT_LE(box.max[axis], kSlotHalfSize + 1e-3f) << renderer->Owner().Name();
      }
      const ColorRGBA c = renderer->DrawMaterial().color;
      // The look joins renderer name, mesh address and colour over the item's renderers. Two kinds
      // may share a mesh as long as a colour or a renderer name differs; alpha does not count.
      look += renderer->Owner().Name() + "@" + std::to_string(reinterpret_cast<uintptr_t>(renderer->GetMesh())) + ":" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
              std::to_string(c.b) + ";";
    }
    EXPECT_TRUE(looks.insert(look).second) << "looks like another kind";
  }
  EXPECT_EQ(looks.size(), static_cast<size_t>(kStackItemMeshTypeCount));
}

}  // namespace
}  // namespace rs::test
