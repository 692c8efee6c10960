#pragma once
#include "platform/core/Math.h"
#include "platform/ui/UiFactory.h"

namespace rs {

class Scene;
class SceneObject;

/// Placement shorthands for screens built by code (the SDK screens, the demos), and the
/// backdrop that makes a screen modal.
class ModalLayout {
 public:
  /// An element pinned to `anchor` of its parent by the same point of itself.
  static UiElementDef Pinned(const char* name, Vec2 anchor, Vec2 position, Vec2 size);
  /// An element whose centre sits at `position` from `anchor` of its parent.
  static UiElementDef Centered(const char* name, Vec2 anchor, Vec2 position, Vec2 size);
  /// A full-width band of the parent from `bottom` to `top` (fractions of its height).
  static UiElementDef Band(const char* name, float bottom, float top);
  /// A full-screen `color` backdrop under `canvas` with a button that does nothing, so every
  /// press that lands on the screen stays on it and none reaches the game underneath.
  static SceneObject* AddBlockingBackdrop(Scene& scene, SceneObject& canvas, const ColorRGBA& color);
};

}  // namespace rs
