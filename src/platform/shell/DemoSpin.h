#pragma once
#include "platform/scene/Component.h"

namespace rs {

/// Turns its object about +Z (an interface spinner or sunburst) at a steady rate, on unscaled
/// time so it keeps turning while the game is paused.
class DemoSpin : public Component {
  RS_COMPONENT(DemoSpin)

 public:
  /// Degrees per second; negative turns clockwise.
  float degreesPerSecond = -180.0f;
  void OnUpdate() override;
};

}  // namespace rs
