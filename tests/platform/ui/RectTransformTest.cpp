#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rs {
namespace {

struct ComposeCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
  float turn;
  Vec2 expectedMin;  // lower-left corner in parent units
  Vec2 expectedMax;  // upper-right corner in parent units
};

// Corners of the laid-out rectangle seen from the parent (parent rect 0,0 .. 1000,2000).
TEST(RectTransformTest, AnchorsPivotSizeAndScalePlaceTheRectangle) {
  const UiRect parent{Vec2{0.0f}, Vec2{1000.0f, 2000.0f}};
  const ComposeCase cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1}, 0, {400, 950}, {600, 1050}},
      {"top-right corner, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {1, 1}, 0, {790, 1880}, {990, 1980}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {1, 1}, 0, {50, 100}, {950, 1900}},
      {"horizontal stretch at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 120}, {1, 1}, 0, {0, 30}, {1000, 150}},
      {"scaled about a lower-left pivot", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}, {2, 3}, 0, {100, 100}, {500, 400}},
      {"scaled about the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}, 0, {450, 975}, {550, 1025}},
      {"quarter turn about the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1}, 90, {450, 900}, {550, 1100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiRect rect;
    glm::mat3 toParent;
    RectTransform::Compose(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta, c.scale, c.turn,
                           rect, toParent);
    Vec2 lo{1e9f}, hi{-1e9f};
    for (Vec2 corner : {rect.min, rect.Max(), Vec2{rect.min.x, rect.Max().y}, Vec2{rect.Max().x, rect.min.y}}) {
      const glm::vec3 p = toParent * glm::vec3(corner, 1.0f);
      lo = glm::min(lo, Vec2{p.x, p.y});
      hi = glm::max(hi, Vec2{p.x, p.y});
    }
    EXPECT_NEAR(lo.x, c.expectedMin.x, 1e-3f);
    EXPECT_NEAR(lo.y, c.expectedMin.y, 1e-3f);
    EXPECT_NEAR(hi.x, c.expectedMax.x, 1e-3f);
    EXPECT_NEAR(hi.y, c.expectedMax.y, 1e-3f);
  }
}

TEST(RectTransformTest, CanvasMatchesTheScreenWidth) {
  struct Screen {
    int width, height;
    float scale, canvasHeight;
  };
  const Screen screens[] = {
      {1242, 2688, 1.0f, 2688.0f},   // the reference phone
      {621, 1344, 0.5f, 2688.0f},    // same aspect, half the pixels
      {540, 1170, 540.0f / 1242.0f, 1170.0f * 1242.0f / 540.0f},
      {1242, 1242, 1.0f, 1242.0f},   // a square window: the width still fits, height shrinks
      {2484, 4000, 2.0f, 2000.0f},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(s.width, s.height), s.scale);
    EXPECT_FLOAT_EQ(Canvas::SizeFor(s.width, s.height).x, 1242.0f);
    EXPECT_NEAR(Canvas::SizeFor(s.width, s.height).y, s.canvasHeight, 0.01f);
  }
}

// Nesting composes: a child anchored to its parent's top-right lands in the right canvas place,
// and the parent's scale carries down to it.
TEST(RectTransformTest, NestedElementsComposeThroughTheirParents) {
  Engine engine;
  Scene& scene = engine.GetScene();
  SceneObject* canvas = UiFactory::CreateCanvas(scene);
  UiElementDef panelDef;
  panelDef.name = "Panel";
  panelDef.anchorMin = panelDef.anchorMax = panelDef.pivot = Vec2{0.0f};
  panelDef.anchoredPosition = Vec2{100, 200};
  panelDef.size = Vec2{400, 300};
  SceneObject* panel = UiFactory::CreateElement(scene, *canvas, panelDef);
  panel->SetLocalScale(Vec3{2.0f, 2.0f, 1.0f});
  UiElementDef childDef;
  childDef.anchorMin = childDef.anchorMax = childDef.pivot = Vec2{1.0f};
  childDef.size = Vec2{50, 50};
  SceneObject* child = UiFactory::CreateElement(scene, *panel, childDef);

  UiDrawList list;
  list.Build(1242, 2688);
  const auto* rect = child->GetComponent<RectTransform>();
  // The panel spans 100..900 x 200..800 once doubled; the child's top-right sits on its corner.
  EXPECT_TRUE(rect->ContainsCanvasPoint(Vec2{880, 780}));
  EXPECT_FALSE(rect->ContainsCanvasPoint(Vec2{790, 690}));
  EXPECT_FALSE(rect->ContainsCanvasPoint(Vec2{905, 805}));
}

// The layout keeps the turn worked out from the last rotation it saw: an element turned (or
// turned back) between two layouts is laid out as Compose lays it out, bit for bit.
TEST(RectTransformTest, AnElementTurnedBetweenLayoutsFollowsItsNewTurn) {
  Engine engine;
  Scene& scene = engine.GetScene();
  SceneObject* canvas = UiFactory::CreateCanvas(scene);
  UiElementDef def;
  def.size = Vec2{200, 100};
  SceneObject* element = UiFactory::CreateElement(scene, *canvas, def);
  const auto* rect = element->GetComponent<RectTransform>();
  UiDrawList list;
  for (float turn : {0.0f, 30.0f, 30.0f, -75.0f, 0.0f, 180.0f}) {
    SCOPED_TRACE(turn);
    element->SetLocalRotation(math::Euler(0.0f, 0.0f, turn));
    list.Build(1242, 2688);
    const Vec3 xAxis = element->LocalRotation() * math::kRight;
    UiRect expectedRect;
    glm::mat3 toParent;
    RectTransform::Compose(UiRect{Vec2{0.0f}, Canvas::SizeFor(1242, 2688)}, rect->anchorMin, rect->anchorMax,
                           rect->pivot, rect->anchoredPosition, rect->sizeDelta, Vec2{1.0f},
                           std::atan2(xAxis.y, xAxis.x) * math::kRadToDeg, expectedRect, toParent);
    EXPECT_EQ(rect->LocalToCanvas(), toParent);
    EXPECT_EQ(rect->LocalRect().size, expectedRect.size);
  }
}

}  // namespace
}  // namespace rs
