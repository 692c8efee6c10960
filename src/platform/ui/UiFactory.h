#pragma once
#include "platform/core/Math.h"
#include "platform/ui/TextLabel.h"

#include <functional>
#include <string>

namespace rs {

class Button;
class Image;
class RectTransform;
class Scene;
class SceneObject;

/// Where a new interface element goes, in canvas units (see RectTransform).
struct UiElementDef {
  std::string name = "Element";
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
};

/// A label's look.
struct UiLabelDef {
  std::string text;
  float fontSize = 64.0f;
  ColorRGBA color = ColorRGBA::White();
  TextAlign alignment = TextAlign::MiddleCenter;
};

/// Builds interface trees from code: the demo scenes, tests and benchmarks use it. Every object
/// made belongs to the scene (handles as usual); nothing here is kept.
class UiFactory {
 public:
  /// A top-level object with a Canvas and a full-canvas RectTransform.
  static SceneObject* CreateCanvas(Scene& scene, const std::string& name = "Canvas", int sortOrder = 0);
  /// A child of `parent` with a RectTransform placed by `def`.
  static SceneObject* CreateElement(Scene& scene, SceneObject& parent, const UiElementDef& def);
  /// An element that fills its parent.
  static SceneObject* CreateStretched(Scene& scene, SceneObject& parent, const std::string& name);
  static Image* AddImage(SceneObject& object, const ColorRGBA& color, float cornerRadius = -1.0f);
  static TextLabel* AddLabel(SceneObject& object, const UiLabelDef& def);
  /// An element with a label filling it (no background).
  static TextLabel* CreateLabel(Scene& scene, SceneObject& parent, const UiElementDef& def,
                                const UiLabelDef& label);
  /// A rounded button with a background image and, when `caption.text` is not empty, a caption
  /// child that fills it (named "Text", the button's first child).
  static Button* CreateButton(Scene& scene, SceneObject& parent, const UiElementDef& def,
                              const ColorRGBA& color, const UiLabelDef& caption,
                              std::function<void()> onClick = {});
};

}  // namespace rs
