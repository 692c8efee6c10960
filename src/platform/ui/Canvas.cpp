/*
 * Sizes each canvas to the screen by width alone and keeps the enabled canvases in one shared list
 * in drawing order.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace rs {

namespace {
std::vector<Canvas*>& ActiveList() {
  static std::vector<Canvas*> list;
  return list;
}
int64_t gEnableSerial = 0;
}  // namespace

void Canvas::Describe(Fields<Canvas>& f) { f.Add("sortOrder", &Canvas::sortOrder); }

float Canvas::ScaleFor(int screenWidth, int screenHeight) {
  (void)screenHeight;
  return std::max(1, screenWidth) / kReferenceWidth;
}

Vec2 Canvas::SizeFor(int screenWidth, int screenHeight) {
  // A 621 x 1344 screen has scale 0.5 and so measures 1242 x 2688 units; the floor of one pixel
  // keeps the scale above zero for this division.
  const float scale = ScaleFor(screenWidth, screenHeight);
  return Vec2{kReferenceWidth, std::max(1, screenHeight) / scale};
}

void Canvas::Fit(int screenWidth, int screenHeight) {
  scale_ = ScaleFor(screenWidth, screenHeight);
  rect_ = UiRect{Vec2{0.0f}, SizeFor(screenWidth, screenHeight)};
}

const std::vector<Canvas*>& Canvas::Active() { return ActiveList(); }

// Sorting happens only here, so a sortOrder changed later does not move the canvas until one is
// next enabled.
void Canvas::OnEnable() {
  enableSerial_ = ++gEnableSerial;
  auto& list = ActiveList();
  list.push_back(this);
  std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->enableSerial_ < b->enableSerial_;
  });
}

void Canvas::OnDisable() { std::erase(ActiveList(), this); }

}  // namespace rs
