#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Sprite.h"

namespace rs {

/// How an image is cut away as its fill amount drops below 1.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
  static constexpr const char* kName = "FillMethod";
  static constexpr std::pair<const char*, FillMethod> values[] = {
      {"None", FillMethod::None},
      {"Horizontal", FillMethod::Horizontal},
      {"Vertical", FillMethod::Vertical},
      {"Radial360", FillMethod::Radial360}};
};

/// A coloured rectangle of the interface, optionally showing a sprite (tinted by the colour).
/// Needs a RectTransform on the same object. Drawn in hierarchy order: children over parents,
/// later siblings over earlier ones.
class Image : public Component {
  RS_COMPONENT(Image)

 public:
  /// Straight alpha; multiplies the sprite.
  ColorRGBA color = ColorRGBA::White();
  AssetRef<Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  /// 0 to 1: the part of the image shown.
  float fillAmount = 1.0f;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fills grow clockwise (true) or counter-clockwise.
  bool fillClockwise = true;
  /// Corner radius in canvas units; negative means automatic: rounded when the image is a
  /// button's background (a quarter of its shorter side, up to 90 units), square otherwise.
  float cornerRadius = -1.0f;
  /// Takes pointer presses (and so blocks what is below it).
  bool raycastTarget = true;
  /// Keeps the sprite's aspect ratio inside the rectangle.
  bool preserveAspect = false;

  static void Describe(Fields<Image>& f);

  const ColorRGBA& Color() const { return color; }
  void SetColor(const ColorRGBA& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
  const Sprite* GetSprite() const { return sprite.value; }
  void SetSprite(const Sprite* s) { sprite.value = s; }
  void SetFillAmount(float amount) { fillAmount = math::Clamp01(amount); }
  /// The radius the image is drawn with, for a rectangle of `size` units.
  float EffectiveCornerRadius(const Vec2& size) const;
};

}  // namespace rs
