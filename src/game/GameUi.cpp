/*
 * Reaches a widget or label through the scene object that ObjectOf finds behind a reference, so an
 * empty reference ends as nullptr, which FadeInCaption takes as no label.
 */
#include "game/GameUi.h"

#include "meta/ButtonPulseController.h"
#include "platform/tween/Tween.h"
#include "platform/ui/TextLabel.h"

namespace rs::gameui {

namespace {

constexpr float kCaptionFadeDuration = 1.0f;
constexpr ColorRGBA kCaptionGrey{0.5f, 0.5f, 0.5f, 0.0f};

}  // namespace

ButtonPulseController* PulseOf(const RefBase& ref) {
  SceneObject* object = ObjectOf(ref);
  return object != nullptr ? object->GetComponent<ButtonPulseController>() : nullptr;
}

TextLabel* CaptionOf(const RefBase& button) {
  const SceneObject* object = ObjectOf(button);
  if (object == nullptr || object->ChildCount() == 0) return nullptr;
  return object->Child(0)->GetComponent<TextLabel>();
}

TweenHandle FadeInCaption(TextLabel* label, float delay) {
  if (label == nullptr) return {};
  // Set before the tween is made, so the caption is already invisible while the delay runs; with a
  // delay of 2 it fades in from second 2 to second 3.
  label->SetColor(kCaptionGrey);
  return Tween::Fade(
             *label, [label] { return label->Color(); }, [label](const ColorRGBA& c) { label->SetColor(c); }, 1.0f,
             kCaptionFadeDuration)
      .SetEase(Ease::InOutQuad)
      .SetDelay(delay)
      .SetUnscaled();
}

}  // namespace rs::gameui
