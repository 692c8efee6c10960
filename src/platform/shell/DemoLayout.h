#pragma once
#include "platform/core/Math.h"
#include "platform/ui/UiFactory.h"

#include <string>

namespace rs {

class AudioSource;
class Scene;
class SceneObject;

/// Shorthands the demo scenes lay themselves out with.
class DemoLayout {
 public:
  /// The demos' palette.
  static constexpr ColorRGBA kNavy{0.12f, 0.20f, 0.45f, 1.0f};
  static constexpr ColorRGBA kGold{1.0f, 0.82f, 0.12f, 1.0f};
  static constexpr ColorRGBA kGreen{0.20f, 0.78f, 0.35f, 1.0f};
  static constexpr ColorRGBA kOff{0.70f, 0.72f, 0.76f, 1.0f};

  /// An element pinned to `anchor` of its parent by the same point of itself.
  static UiElementDef Place(const char* name, Vec2 anchor, Vec2 position, Vec2 size);
  /// An element whose centre sits at `position` from `anchor` of its parent.
  static UiElementDef Centered(const char* name, Vec2 anchor, Vec2 position, Vec2 size);
  /// An outline `distance` units wide.
  static void AddOutline(SceneObject& object, const ColorRGBA& color, float distance);
  /// A new object with an AudioSource playing content/audio/`clip`; nullptr and `error` when the
  /// clip is missing.
  static AudioSource* MakeSource(Scene& scene, const std::string& clip, std::string& error);
};

}  // namespace rs
