#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenHandle.h"

namespace rs {

/// One slot of the player's column. Its item is the first child of `centerPoint`; `top` is the
/// pivot the next slot (and the character, on the highest slot) rests on, and it wobbles.
class StackItemController : public Component {
  RS_COMPONENT(StackItemController)

 public:
  static void Describe(Fields<StackItemController>& f);

  Ref<SceneObject> top;
  Ref<SceneObject> centerPoint;
  /// Largest wobble tilt, degrees; the stack gives its own limit before the first frame.
  float wobbleAngleLimit = 0.05f;
  /// Range of one wobble turn, seconds of scaled time.
  float minWobbleDuration = 0.5f;
  float maxWobbleDuration = 2.0f;
  /// Local height of `top` for SetHeight(0).
  float baseItemHeight = 0.9f;

  void SetWobbleAngleLimit(float angleLimit);
  /// Starts the endless wobble of `top` (each turn starts the next when it completes).
  void DoWobbleCycle();
  /// `top` local position := (0, baseItemHeight + height, 0).
  void SetHeight(float height);
  /// The slot's item (first child of `centerPoint`), or nullptr.
  SceneObject* Item() const;

  /// A slot shown again takes up its wobble where it is now.
  void OnEnable() override;

 private:
  TweenHandle wobble_;
};

}  // namespace rs
