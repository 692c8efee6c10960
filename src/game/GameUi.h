#pragma once
// Small helpers the GameManager's routines share for the interface references they hold.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenHandle.h"

#include <string>

namespace rs {
class ButtonPulseController;
class TextLabel;
}

namespace rs::gameui {

/// The scene object a reference names: the object itself, or a component's owner; nullptr for none.
inline SceneObject* ObjectOf(const RefBase& ref) {
  Object* o = ref.GetObject();
  if (auto* object = dynamic_cast<SceneObject*>(o)) return object;
  if (auto* component = dynamic_cast<Component*>(o)) return &component->Owner();
  return nullptr;
}

/// Shows or hides the scene object behind `ref`; a reference left empty in the scene does nothing.
inline void SetShown(const RefBase& ref, bool shown) {
  if (SceneObject* object = ObjectOf(ref)) object->SetActive(shown);
}

/// The pulse widget on the scene object behind `ref`; nullptr when it carries none.
ButtonPulseController* PulseOf(const RefBase& ref);

/// The text label on the first child of a button; nullptr when the button has none.
TextLabel* CaptionOf(const RefBase& button);

/// A decline caption starts grey and invisible and fades in after `delay` seconds, on unscaled
/// time, so it appears behind a frozen game too. The button itself can be pressed at once. An
/// inactive handle for no label.
TweenHandle FadeInCaption(TextLabel* label, float delay);

}  // namespace rs::gameui
