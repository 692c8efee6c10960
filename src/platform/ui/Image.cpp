/*
 * Registers the image's fields by name and works out the corner radius it is drawn with.
 */
#include "platform/ui/Image.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace rs {

void Image::Describe(Fields<Image>& f) {
  f.Add("color", &Image::color)
      .Add("sprite", &Image::sprite)
      .Add("fillMethod", &Image::fillMethod)
      .Add("fillAmount", &Image::fillAmount)
      .Add("fillOrigin", &Image::fillOrigin)
      .Add("fillClockwise", &Image::fillClockwise)
      .Add("cornerRadius", &Image::cornerRadius)
      .Add("raycastTarget", &Image::raycastTarget)
      .Add("preserveAspect", &Image::preserveAspect);
}

// A radius of zero or more is capped at half the shorter side; a negative one depends on a Button
// on the same object. A 400 x 120 button gets 30, and the 90 cap applies from 360 units up.
float Image::EffectiveCornerRadius(const Vec2& size) const {
  const float shorter = std::max(0.0f, std::min(size.x, size.y));
  if (cornerRadius >= 0.0f) return std::min(cornerRadius, shorter * 0.5f);
  if (GetComponent<Button>() == nullptr) return 0.0f;
  return std::min(shorter * 0.25f, 90.0f);
}

}  // namespace rs
