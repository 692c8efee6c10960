#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

#include <string>

namespace rs {

/// Where a label's text sits inside its rectangle.
enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

template <>
struct EnumNames<TextAlign> {
  static constexpr const char* kName = "TextAlign";
  static constexpr std::pair<const char*, TextAlign> values[] = {
      {"UpperLeft", TextAlign::UpperLeft},     {"UpperCenter", TextAlign::UpperCenter},
      {"UpperRight", TextAlign::UpperRight},   {"MiddleLeft", TextAlign::MiddleLeft},
      {"MiddleCenter", TextAlign::MiddleCenter}, {"MiddleRight", TextAlign::MiddleRight},
      {"LowerLeft", TextAlign::LowerLeft},     {"LowerCenter", TextAlign::LowerCenter},
      {"LowerRight", TextAlign::LowerRight}};
};

/// A text label of the interface, in the game's bold sans font. Needs a RectTransform on the same
/// object; the text is aligned inside that rectangle (lines break at "\n" only). Text too wide or
/// too tall for the rectangle is drawn smaller until it fits, but never below `minFontSize`.
class TextLabel : public Component {
  RS_COMPONENT(TextLabel)

 public:
  std::string text;
  /// Height of a line in canvas units.
  float fontSize = 64.0f;
  /// The smallest line height, in canvas units, that a text too big for its rectangle shrinks to.
  float minFontSize = 24.0f;
  /// Straight alpha.
  ColorRGBA color = ColorRGBA::White();
  TextAlign alignment = TextAlign::MiddleCenter;
  /// Takes pointer presses; off by default so that a caption never hides its button.
  bool raycastTarget = false;

  static void Describe(Fields<TextLabel>& f);

  const std::string& Text() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  const ColorRGBA& Color() const { return color; }
  void SetColor(const ColorRGBA& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
  /// Horizontal placement: -1 left, 0 centre, 1 right; vertical: -1 bottom, 0 middle, 1 top.
  static Vec2 AlignmentFactors(TextAlign align);
};

}  // namespace rs
