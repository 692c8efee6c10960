#pragma once
// An alert badge that jumps up and wobbles back every 3 s, on real time.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace rs {

class RectTransform;

class AlertJumperController : public Component {
  RS_COMPONENT(AlertJumperController)

 public:
  static void Describe(Fields<AlertJumperController>& f);

  void OnCreate() override;
  void OnBeforeFirstFrame() override;

 private:
  void DoJumpCycle();

  Ref<RectTransform> rect;
  Vec2 startPos{0.0f, 0.0f};
  /// Height of the jump, in interface units.
  float jumpAmount = 25.0f;
};

}  // namespace rs
