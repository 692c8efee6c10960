// The interface at phone sizes: every label of the main scene, drawn the way the renderer draws
// it, fits its rectangle, and no text runs into the neighbours beside it.
#include "support/GameFixture.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/TextRasterizer.h"
#include "platform/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace rs::test {
namespace {

/// Shown only for a moment or in a mode of their own: the start-up cover, the floating "+N"
/// texts, the test-mode timer and the debug log.
const std::set<std::string> kTransient = {"SpinnerPanel", "bonusPointsText", "timerText", "debugText"};

/// The longest texts the code puts into the labels it fills.
const std::vector<std::pair<std::string, std::string>> kLongestTexts = {
    {"levelText", "BONUS LEVEL"},          {"coinText", "99999"},
    {"scoreText", "99999"},                {"skinsUiCoinCountText", "99999"},
    {"GetMoreCoinsRVButtonText", "GET 5X!"}, {"GetMoreCoinsRVCoinCount", "+9999"},
    {"runPointsText", "99999"},            {"giftPercentText", "100%"},
    {"requiredLevelText", "99999 / 99999\nLEVELS"}};

/// Labels shown instead of one another in the same place.
const std::set<std::pair<std::string, std::string>> kAlternatives = {
    {"levelCompleteText", "levelFailedText"}, {"levelFailedText", "levelCompleteText"},
    // A skin button shows its icon, its question mark (with or without the level counter) or
    // its coming-soon caption.
    {"questionMarkText", "skinIcon"},         {"requiredLevelText", "skinIcon"},
    {"comingSoonText", "skinIcon"},           {"questionMarkText", "comingSoonText"},
    {"comingSoonText", "questionMarkText"},   {"requiredLevelText", "comingSoonText"},
    {"comingSoonText", "requiredLevelText"}};

struct Box {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  bool Contains(const Box& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && max.x >= o.max.x && max.y >= o.max.y;
  }
  bool Overlaps(const Box& o, float by) const {
    return std::min(max.x, o.max.x) - std::max(min.x, o.min.x) > by &&
           std::min(max.y, o.max.y) - std::max(min.y, o.min.y) > by;
  }
};

/// The canvas box around a rectangle given in an element's local units.
Box ToCanvas(const RectTransform& rect, const Vec2& localMin, const Vec2& localSize) {
  Box box{Vec2{1e9f}, Vec2{-1e9f}};
  for (const Vec2 corner : {localMin, localMin + Vec2{localSize.x, 0.0f}, localMin + Vec2{0.0f, localSize.y},
                            localMin + localSize}) {
    const glm::vec3 p = rect.LocalToCanvas() * glm::vec3(corner, 1.0f);
    box.min = glm::min(box.min, Vec2{p.x, p.y});
    box.max = glm::max(box.max, Vec2{p.x, p.y});
  }
  return box;
}

class MainSceneLayoutTest : public GameFixture, public ::testing::WithParamInterface<Vec2> {
 protected:
  void SetUp() override {
    Boot("scenes/main.json");
    std::string error;
    ASSERT_TRUE(text_.Init(library_.Root(), error)) << error;
    SceneObject& canvas = Find("Canvas");
    ShowAllBut(canvas);
    for (const auto& [name, text] : kLongestTexts) {
      std::vector<TextLabel*> labels;
      canvas.GetComponentsInChildren<TextLabel>(labels, true);
      for (TextLabel* label : labels) {
        if (label->Owner().Name() == name) label->SetText(text);
      }
    }
  }

  /// Shows every element but the transient ones, so that all screens are laid out at once.
  static void ShowAllBut(SceneObject& object) {
    if (kTransient.contains(object.Name())) {
      object.SetActive(false);
      return;
    }
    object.SetActive(true);
    for (size_t i = 0; i < object.ChildCount(); ++i) ShowAllBut(*object.Child(i));
  }

  /// The box the label's text is drawn in, at the size it is drawn.
  Box TextBox(const UiDrawItem& item, int& width, int& height, Vec2& boxPixels) {
    const TextLabel& label = *item.label;
    const float scale = item.canvas->Scale();
    const UiRect& rect = item.rect->LocalRect();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
    const int minPixelSize = std::max(1, static_cast<int>(std::lround(label.minFontSize * scale)));
    boxPixels = Vec2{std::floor(rect.size.x * scale), std::floor(rect.size.y * scale)};
    const int align = static_cast<int>(TextLabel::AlignmentFactors(label.alignment).x);
    const int fitted = text_.FitPixelSize(label.text, pixelSize, minPixelSize, align, static_cast<int>(boxPixels.x),
                                          static_cast<int>(boxPixels.y), scratch_);
    EXPECT_TRUE(text_.Rasterize(label.text, fitted, align, scratch_, width, height));
    const Vec2 size{static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    const Vec2 spare = rect.size - size;
    return ToCanvas(*item.rect, rect.min + spare * (TextLabel::AlignmentFactors(label.alignment) + 1.0f) * 0.5f, size);
  }

  TextRasterizer text_;
  std::vector<uint8_t> scratch_;
};

TEST_P(MainSceneLayoutTest, EveryTextFitsItsRectangleAndKeepsClearOfItsNeighbours) {
  const Vec2 screen = GetParam();
  UiDrawList list;
  list.Build(static_cast<int>(screen.x), static_cast<int>(screen.y));
  const auto& items = list.Items();
  std::vector<Box> boxes(items.size());
  std::vector<bool> drawn(items.size(), false);
  int labels = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    if (item.image != nullptr) {
      drawn[i] = item.image->Color().a > 0.0f;
      boxes[i] = ToCanvas(*item.rect, item.rect->LocalRect().min, item.rect->LocalRect().size);
      continue;
    }
    if (item.label->text.empty() || item.label->Color().a <= 0.0f) continue;
    int width = 0;
    int height = 0;
    Vec2 box;
    boxes[i] = TextBox(item, width, height, box);
    drawn[i] = true;
    ++labels;
    const std::string where = item.label->Owner().Path() + " \"" + item.label->text + "\"";
    EXPECT_LE(width, box.x) << where << " is too wide for its rectangle";
    EXPECT_LE(height, box.y) << where << " is too tall for its rectangle";
  }
  EXPECT_GT(labels, 40);

  // A text against everything drawn under its siblings. Its parent's own picture, and a sibling
  // picture that holds the whole text, are the background it is meant to sit on.
  for (size_t i = 0; i < items.size(); ++i) {
    if (!drawn[i] || items[i].label == nullptr) continue;
    const SceneObject& self = items[i].label->Owner();
    const SceneObject* parent = self.Parent();
    for (size_t j = 0; j < items.size(); ++j) {
      const SceneObject& other = items[j].Graphic().Owner();
      if (j == i || !drawn[j] || &other == parent || other.IsChildOf(self) || &other == &self) continue;
      const bool besideIt = other.Parent() == parent || (other.IsChildOf(*parent) && !other.IsChildOf(self));
      if (!besideIt || !boxes[i].Overlaps(boxes[j], 2.0f)) continue;
      if (items[j].image != nullptr && boxes[j].Contains(boxes[i])) continue;
      if (kAlternatives.contains({self.Name(), other.Name()})) continue;
      ADD_FAILURE() << self.Path() << " \"" << items[i].label->text << "\" runs into " << other.Path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, MainSceneLayoutTest, ::testing::Values(Vec2{540.0f, 1170.0f}, Vec2{720.0f, 1280.0f}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace rs::test
