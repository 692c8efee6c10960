#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <glm/mat3x3.hpp>

namespace rs {

/// An axis-aligned rectangle in some element's local interface units: `min` is the lower-left
/// corner (y up), `size` its width and height.
struct UiRect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  /// Edges count as inside, so adjacent buttons leave no gap a press falls through.
  bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

/// The anchored rectangle of an interface element, in canvas reference units (the canvas is 1242
/// units wide; y points up). The anchors are fractions of the parent's rectangle; the pivot is a
/// fraction of this rectangle and is the point that `anchoredPosition` places, relative to the
/// anchor reference point. The owner's local scale (x, y) scales about the pivot and its local
/// rotation about +Z turns about it (positive is counter-clockwise); the owner's local position
/// is not used by the interface.
class RectTransform final : public Component {
  RS_COMPONENT(RectTransform)

 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  /// The size beyond the anchors' span: the plain size when both anchors coincide.
  Vec2 sizeDelta{100.0f, 100.0f};

  static void Describe(Fields<RectTransform>& f);

  Vec2 AnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(const Vec2& p) { anchoredPosition = p; }
  /// Sets the anchors and the pivot to one point of the parent (a fixed-size element).
  void SetAnchor(const Vec2& anchor) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = anchor;
  }
  /// Fills the parent: anchors at its corners, no extra size.
  void Stretch() {
    anchorMin = Vec2{0.0f};
    anchorMax = Vec2{1.0f};
    sizeDelta = Vec2{0.0f};
  }

  // ---- layout results, refreshed by the interface system before input and before drawing ----

  /// Recomputes this element's rectangle and matrix from the parent's. `parentToCanvas` maps
  /// the parent's local units to canvas units; `parentRect` is the parent's rectangle there.
  void UpdateLayout(const glm::mat3& parentToCanvas, const UiRect& parentRect);
  /// The rectangle in local units: its origin is the pivot.
  const UiRect& LocalRect() const { return rect_; }
  /// Maps local units (origin at the pivot) to canvas units (origin bottom-left of the canvas).
  const glm::mat3& LocalToCanvas() const { return localToCanvas_; }
  /// Width and height in local units (before scale).
  Vec2 Size() const { return rect_.size; }
  /// A canvas point in local units; false when the element is scaled to nothing.
  bool CanvasToLocal(const Vec2& canvasPoint, Vec2& local) const;
  /// True when the canvas point falls inside the rectangle as laid out last.
  bool ContainsCanvasPoint(const Vec2& canvasPoint) const;
  /// The pure layout step: the rectangle (relative to the pivot) and the local matrix (relative
  /// to the parent's local units) for the given parent rectangle, scale and turn (degrees).
  static void Compose(const UiRect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                      const Vec2& pivot, const Vec2& anchoredPosition, const Vec2& sizeDelta,
                      const Vec2& scale, float turnDegrees, UiRect& rect, glm::mat3& toParent);

 private:
  static void ComposeTurned(const UiRect& parentRect, const Vec2& anchorMin, const Vec2& anchorMax,
                            const Vec2& pivot, const Vec2& anchoredPosition, const Vec2& sizeDelta,
                            const Vec2& scale, float cosTurn, float sinTurn, UiRect& rect, glm::mat3& toParent);

  UiRect rect_{};
  glm::mat3 localToCanvas_{1.0f};
  // The cosine and sine of the owner's turn, kept while its local rotation is the one they were
  // worked out from: the layout runs every frame and most elements never turn.
  Quat turnFrom_{1.0f, 0.0f, 0.0f, 0.0f};
  bool turnKnown_ = false;
  float cosTurn_ = 1.0f;
  float sinTurn_ = 0.0f;
};

}  // namespace rs
