#pragma once
// Where to press an interface element, for the tests of the SDK screens.

#include "platform/core/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace rs::test {

/// The centre of `element` in canvas units, as laid out by the last frame.
inline Vec2 CanvasCenter(const RectTransform& element) {
  const glm::vec3 c = element.LocalToCanvas() * glm::vec3(element.LocalRect().Center(), 1.0f);
  return Vec2{c.x, c.y};
}

inline Vec2 CanvasCenter(const Component& onElement) {
  return CanvasCenter(*onElement.Owner().GetComponent<RectTransform>());
}

}  // namespace rs::test
