/*
 * Walks the object tree of each active canvas, computing rectangles from parent to child and, when
 * collecting, appending images and labels in drawing order. Build and LayOut share that walk and
 * differ only in the collecting flag. Hit testing reads the finished list backwards, so it answers
 * for the last Build; after LayOut the list is empty and nothing is hit. Items point at scene
 * components and own nothing.
 */
#include "platform/ui/UiDrawList.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace rs {

const Component& UiDrawItem::Graphic() const {
  return image != nullptr ? static_cast<const Component&>(*image) : static_cast<const Component&>(*label);
}

void UiDrawList::Build(int screenWidth, int screenHeight) {
  collecting_ = true;
  Walk(screenWidth, screenHeight);
}

void UiDrawList::LayOut(int screenWidth, int screenHeight) {
  collecting_ = false;
  Walk(screenWidth, screenHeight);
}

void UiDrawList::Walk(int screenWidth, int screenHeight) {
  items_.clear();
  for (Canvas* canvas : Canvas::Active()) {
    canvas->Fit(screenWidth, screenHeight);
    SceneObject& root = canvas->Owner();
    if (!root.ActiveInHierarchy()) continue;
    // A root with no RectTransform collects no graphics of its own, but its children are still
    // laid out against the canvas.
    if (auto* rect = root.GetComponent<RectTransform>()) {
      // The canvas object's own rectangle is the whole canvas, whatever the data says.
      rect->Stretch();
      rect->pivot = Vec2{0.0f};
      rect->anchoredPosition = Vec2{0.0f};
      rect->UpdateLayout(glm::mat3(1.0f), canvas->Rect());
      Collect(*canvas, root, *rect);
    }
    for (size_t i = 0; i < root.ChildCount(); ++i) {
      Visit(*canvas, *root.Child(i), glm::mat3(1.0f), canvas->Rect());
    }
  }
}

void UiDrawList::Visit(const Canvas& canvas, SceneObject& object, const glm::mat3& parentToCanvas,
                       const UiRect& parentRect) {
  if (!object.ActiveInHierarchy()) return;
  auto* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) {
    // A plain grouping object: its children lay out against the same parent.
    for (size_t i = 0; i < object.ChildCount(); ++i) Visit(canvas, *object.Child(i), parentToCanvas, parentRect);
    return;
  }
  // The object's own layout comes first: its children below read the matrix and rectangle it
  // produces.
  rect->UpdateLayout(parentToCanvas, parentRect);
  Collect(canvas, object, *rect);
  for (size_t i = 0; i < object.ChildCount(); ++i) {
    Visit(canvas, *object.Child(i), rect->LocalToCanvas(), rect->LocalRect());
  }
}

void UiDrawList::Collect(const Canvas& canvas, SceneObject& object, const RectTransform& rect) {
  if (!collecting_) return;
  const Outline* outline = object.GetComponent<Outline>();
  if (outline != nullptr && !outline->Enabled()) outline = nullptr;
  if (const Image* image = object.GetComponent<Image>(); image != nullptr && image->Enabled()) {
    UiDrawItem item;
    item.canvas = &canvas;
    item.rect = &rect;
    item.image = image;
    item.outline = outline;
    item.raycastTarget = image->raycastTarget;
    if (const Button* button = object.GetComponent<Button>(); button != nullptr && button->IsPressedAndHovered()) {
      item.tint = button->pressedColor;
    }
    items_.push_back(item);
  }
  // The label follows the image of the same object, so it draws over it and is hit first.
  if (const TextLabel* label = object.GetComponent<TextLabel>(); label != nullptr && label->Enabled()) {
    UiDrawItem item;
    item.canvas = &canvas;
    item.rect = &rect;
    item.label = label;
    item.outline = outline;
    item.raycastTarget = label->raycastTarget;
    items_.push_back(item);
  }
}

const UiDrawItem* UiDrawList::HitTest(const Vec2& screenPoint) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->raycastTarget) continue;
    const float scale = it->canvas->Scale();
    // Rectangles are tested in canvas units: at scale 2, screen point (200, 100) becomes (100,
    // 50).
    if (it->rect->ContainsCanvasPoint(screenPoint / scale)) return &*it;
  }
  return nullptr;
}

Button* UiDrawList::ButtonAt(const Vec2& screenPoint) const {
  const UiDrawItem* hit = HitTest(screenPoint);
  if (hit == nullptr) return nullptr;
  // The search starts at the topmost press-taking graphic alone. A press on a caption climbs to
  // its button, while such a graphic outside any button blocks a button drawn beneath it.
  Button* button = hit->Graphic().Owner().GetComponentInParent<Button>();
  return button != nullptr && button->IsActiveAndEnabled() ? button : nullptr;
}

}  // namespace rs
