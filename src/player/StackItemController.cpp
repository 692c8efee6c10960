#include "player/StackItemController.h"

#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace rs {

void StackItemController::Describe(Fields<StackItemController>& f) {
  f.Add("top", &StackItemController::top)
      .Add("centerPoint", &StackItemController::centerPoint)
      .Add("wobbleAngleLimit", &StackItemController::wobbleAngleLimit)
      .Add("minWobbleDuration", &StackItemController::minWobbleDuration)
      .Add("maxWobbleDuration", &StackItemController::maxWobbleDuration)
      .Add("baseItemHeight", &StackItemController::baseItemHeight);
}

void StackItemController::SetWobbleAngleLimit(float angleLimit) { wobbleAngleLimit = angleLimit; }

void StackItemController::DoWobbleCycle() {
  SceneObject* pivot = top.Get();
  if (pivot == nullptr) return;
  const float x = Random::Range(-wobbleAngleLimit, wobbleAngleLimit);
  const float z = Random::Range(-wobbleAngleLimit, wobbleAngleLimit);
  const float duration = Random::Range(minWobbleDuration, maxWobbleDuration);
  // An empty slot is hidden, and the stack keeps most of its slots empty: their wobble keeps its
  // clock (the next turn starts on time, with the same draws) but turns nothing until shown.
  wobble_ = Tween::RotateEuler(*pivot, Vec3{x, 0.0f, z}, duration)
                .SetEase(Ease::InOutQuad)
                .SetSkipWhileHidden()
                .OnComplete([this] { DoWobbleCycle(); });
}

void StackItemController::OnEnable() { wobble_.CatchUp(); }

void StackItemController::SetHeight(float height) {
  if (SceneObject* pivot = top.Get()) pivot->SetLocalPosition(Vec3{0.0f, baseItemHeight + height, 0.0f});
}

SceneObject* StackItemController::Item() const {
  SceneObject* holder = centerPoint.Get();
  return holder != nullptr && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
}

}  // namespace rs
