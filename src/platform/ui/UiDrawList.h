#pragma once
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace rs {

class Button;
class Canvas;
class Component;
class Image;
class Outline;
class RectTransform;
class SceneObject;
class TextLabel;

/// One graphic to draw: an image or a label, with the rectangle it was laid out in.
struct UiDrawItem {
  const Canvas* canvas = nullptr;
  const RectTransform* rect = nullptr;
  /// Exactly one of these is set.
  const Image* image = nullptr;
  const TextLabel* label = nullptr;
  /// The outline to draw behind it, when its object has an enabled one.
  const Outline* outline = nullptr;
  /// Multiplies the colour (a held button's pressed tint).
  ColorRGBA tint = ColorRGBA::White();
  bool raycastTarget = false;

  const Component& Graphic() const;
};

/// The interface of every active canvas, laid out and flattened in drawing order (a parent before
/// its children, children in sibling order, canvases by sort order). Rebuilt by the interface
/// system before input and again before drawing; hidden objects and disabled graphics are left
/// out, so they neither draw nor take presses. Items are valid until the next Build.
class UiDrawList {
 public:
  UiDrawList() { items_.reserve(256); }

  /// Lays out every active canvas for a screen of this many pixels and collects its graphics.
  void Build(int screenWidth, int screenHeight);
  /// Lays out every active canvas as Build does, and empties the list.
  void LayOut(int screenWidth, int screenHeight);
  const std::vector<UiDrawItem>& Items() const { return items_; }

  /// The topmost press-taking graphic under a point in screen pixels (origin bottom-left), or
  /// nullptr when the point is over no interface.
  const UiDrawItem* HitTest(const Vec2& screenPoint) const;
  /// The button that a press at this point goes to: the nearest Button on the hit graphic's
  /// object or its ancestors. nullptr when the press is over no button.
  Button* ButtonAt(const Vec2& screenPoint) const;

 private:
  void Visit(const Canvas& canvas, SceneObject& object, const glm::mat3& parentToCanvas,
             const UiRect& parentRect);
  void Collect(const Canvas& canvas, SceneObject& object, const RectTransform& rect);

  void Walk(int screenWidth, int screenHeight);

  std::vector<UiDrawItem> items_;
  bool collecting_ = true;
};

}  // namespace rs
