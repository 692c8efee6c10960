#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace rs {

/// A border drawn around the image or label on the same object: four copies of the graphic in
/// `effectColor`, shifted by (+-x, +-y) canvas units, behind it. Switched with the component's
/// enabled flag (Component::SetEnabled).
class Outline : public Component {
  RS_COMPONENT(Outline)

 public:
  ColorRGBA effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  /// The shift in canvas units.
  Vec2 effectDistance{1.0f, -1.0f};

  static void Describe(Fields<Outline>& f);

  void SetEffectColor(const ColorRGBA& c) { effectColor = c; }
  void SetEffectDistance(const Vec2& d) { effectDistance = d; }
};

}  // namespace rs
