#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

namespace rs {

/// Stands in for the 3D renderer when the build has none: clears the window to a colour before
/// the interface draws. Needs the GL context current.
class ClearScreenSystem : public EngineSystem {
 public:
  explicit ClearScreenSystem(const ColorRGBA& color) : color_(color) {}
  void SetViewport(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void Render(Engine&) override;

 private:
  ColorRGBA color_;
  int width_ = 1;
  int height_ = 1;
};

}  // namespace rs
