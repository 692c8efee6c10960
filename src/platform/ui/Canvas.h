#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace rs {

/// The root of an interface tree. Its descendants with a RectTransform are laid out in canvas
/// units: the reference resolution is 1242 x 2688 (portrait) and the canvas is scaled to match the
/// screen's width, so it is always 1242 units wide and as tall as the screen's aspect makes it.
/// Several canvases draw in `sortOrder`, then in the order they were enabled; later ones are on top.
class Canvas : public Component {
  RS_COMPONENT(Canvas)

 public:
  static constexpr float kReferenceWidth = 1242.0f;
  static constexpr float kReferenceHeight = 2688.0f;

  int sortOrder = 0;

  static void Describe(Fields<Canvas>& f);

  /// Screen pixels per canvas unit for a screen `screenWidth` pixels wide (match by width).
  static float ScaleFor(int screenWidth, int screenHeight);
  /// The canvas size in units for a screen of this many pixels.
  static Vec2 SizeFor(int screenWidth, int screenHeight);

  /// The canvas rectangle in canvas units as laid out last (origin bottom-left).
  const UiRect& Rect() const { return rect_; }
  /// Pixels per unit as laid out last.
  float Scale() const { return scale_; }
  /// Sets the canvas to a screen of this many pixels; the interface system calls it every frame.
  void Fit(int screenWidth, int screenHeight);

  /// The enabled canvases of every scene, in drawing order (valid until a canvas is enabled or
  /// disabled).
  static const std::vector<Canvas*>& Active();

  void OnEnable() override;
  void OnDisable() override;

 private:
  UiRect rect_{Vec2{0.0f}, Vec2{kReferenceWidth, kReferenceHeight}};
  float scale_ = 1.0f;
  int64_t enableSerial_ = 0;
};

}  // namespace rs
