#pragma once
// The steering hint: a hand that slides between two markers and back, endlessly, on the game's
// time (it stands still while the game is frozen).

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Ease.h"

namespace rs {

class Image;
class RectTransform;

class SlideImageController : public Component {
  RS_COMPONENT(SlideImageController)

 public:
  static void Describe(Fields<SlideImageController>& f);

  void OnBeforeFirstFrame() override;

  Ref<Image> HandImage;
  Ref<RectTransform> HandLeftPosition;
  Ref<RectTransform> HandRightPosition;
  /// Seconds of one crossing.
  float moveDuration = 1.0f;
  EaseCurve moveEase = EaseCurve::InOutQuad;

 private:
  void MoveRight();
  void MoveLeft();
  void MoveTo(const Ref<RectTransform>& marker, bool thenRight);
};

}  // namespace rs
