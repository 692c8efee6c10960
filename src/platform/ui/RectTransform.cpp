/*
 * Turns anchors, pivot, size, scale and turn into a rectangle around the pivot and a matrix to
 * canvas units. UpdateLayout stores both from the parent's results, so a parent has to be laid out
 * before its children. The hit tests then run a canvas point back through the stored matrix, and
 * so answer for the last layout, not for fields changed since.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/SceneObject.h"

#include <cmath>
#include <cstring>

namespace rs {

void RectTransform::Describe(Fields<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::anchorMin)
      .Add("anchorMax", &RectTransform::anchorMax)
      .Add("pivot", &RectTransform::pivot)
      .Add("anchoredPosition", &RectTransform::anchoredPosition)
      .Add("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Compose(const UiRect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                            const Vec2& pivot, const Vec2& anchoredPosition, const Vec2& sizeDelta,
                            const Vec2& scale, float turnDegrees, UiRect& rect, glm::mat3& toParent) {
  const float radians = turnDegrees * math::kDegToRad;
  ComposeTurned(parentRect, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale, std::cos(radians),
                std::sin(radians), rect, toParent);
}

// Example: in a parent with min (-50, -50) and size (100, 100), anchors and pivot at (1, 1),
// position (-10, -10) and sizeDelta (20, 20) put the pivot at (40, 40) and give a rectangle with
// min (-20, -20) and size (20, 20).
void RectTransform::ComposeTurned(const UiRect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                                  const Vec2& pivot, const Vec2& anchoredPosition, const Vec2& sizeDelta,
                                  const Vec2& scale, float c, float s, UiRect& rect, glm::mat3& toParent) {
  const Vec2 lo = parentRect.min + anchorMin * parentRect.size;
  const Vec2 hi = parentRect.min + anchorMax * parentRect.size;
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 pivotInParent = lo + (hi - lo) * pivot + anchoredPosition;
  // Local units have their origin at the pivot, which is what makes scale and turn act about it.
  rect.min = -pivot * size;
  rect.size = size;
  // Columns: x axis, y axis, translation (glm is column-major).
  toParent = glm::mat3(c * scale.x, s * scale.x, 0.0f,
                       -s * scale.y, c * scale.y, 0.0f,
                       pivotInParent.x, pivotInParent.y, 1.0f);
}

void RectTransform::UpdateLayout(const glm::mat3& parentToCanvas, const UiRect& parentRect) {
  const SceneObject& owner = Owner();
  const Vec3 scale = owner.LocalScale();
  const Quat& rotation = owner.LocalRotation();
  // Compares the bits, so any change of the rotation triggers a recount; turnKnown_ forces the
  // first one.
  if (!turnKnown_ || std::memcmp(&rotation, &turnFrom_, sizeof rotation) != 0) {
    // The turn about +Z, read from where the rotation takes the x axis.
    const Vec3 xAxis = rotation * math::kRight;
    const float turn = std::atan2(xAxis.y, xAxis.x) * math::kRadToDeg;
    // Goes through degrees just as Compose does, so that both get the same cosine and sine for a
    // given turn.
    const float radians = turn * math::kDegToRad;
    cosTurn_ = std::cos(radians);
    sinTurn_ = std::sin(radians);
    turnFrom_ = rotation;
    turnKnown_ = true;
  }
  glm::mat3 toParent{1.0f};
  ComposeTurned(parentRect, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, Vec2{scale.x, scale.y},
                cosTurn_, sinTurn_, rect_, toParent);
  localToCanvas_ = parentToCanvas * toParent;
}

bool RectTransform::CanvasToLocal(const Vec2& canvasPoint, Vec2& local) const {
  const float det = glm::determinant(localToCanvas_);
  // A scale of zero, here or in a parent, makes the determinant zero and leaves no inverse;
  // `local` is then not written.
  if (std::abs(det) < 1e-12f) return false;
  const glm::vec3 p = glm::inverse(localToCanvas_) * glm::vec3(canvasPoint, 1.0f);
  local = Vec2{p.x, p.y};
  return true;
}

bool RectTransform::ContainsCanvasPoint(const Vec2& canvasPoint) const {
  Vec2 local;
  // The order matters: `local` has no usable value unless CanvasToLocal succeeds.
  return CanvasToLocal(canvasPoint, local) && rect_.Contains(local);
}

}  // namespace rs
