#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace rs {

class TextLabel;

/// Sweeps an Image's fill amount from 0 to 1 again and again (the filling gift chest), showing
/// the percentage on an optional label.
class DemoFillCycle : public Component {
  RS_COMPONENT(DemoFillCycle)

 public:
  /// Seconds for one fill, then a short hold when full.
  float seconds = 3.0f;
  Ref<TextLabel> percentText;
  void OnUpdate() override;

 private:
  float time_ = 0.0f;
  int shownPercent_ = -1;
};

}  // namespace rs
