#include "platform/ui/UiSystem.h"

#include "platform/scene/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace rs {

void RegisterUiComponents() {
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<RectTransform>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<TextLabel>();
  TypeRegistry::Register<Outline>();
  TypeRegistry::Register<Button>();
}

const UiDrawList& UiSystem::DrawList() const {
  if (drawListStale_) BuildDrawList();
  return drawList_;
}

void UiSystem::BuildDrawList() const {
  drawList_.Build(Input::ScreenWidth(), Input::ScreenHeight());
  drawListStale_ = false;
}

void UiSystem::SampleInput(Engine&) {
  PointerState& pointer = Input::MutablePointer();
  // Only a press or a held button asks what lies under the pointer; in other frames the canvases
  // are laid out (positions stay current for whoever reads them) without collecting graphics.
  if (!pointer.pressedThisFrame && !pressed_) {
    drawList_.LayOut(Input::ScreenWidth(), Input::ScreenHeight());
    drawListStale_ = true;
    return;
  }
  BuildDrawList();

  if (pointer.pressedThisFrame) {
    pointer.capturedByUi = false;
    if (Button* button = drawList_.ButtonAt(pointer.position)) {
      // Even a button that cannot be pressed right now keeps the touch from steering the ball.
      pointer.capturedByUi = true;
      if (button->interactable) {
        pressed_ = button;
        button->PointerDown();
      }
    }
  }

  Button* held = pressed_.Get();
  if (held != nullptr && (!held->IsActiveAndEnabled() || !held->interactable)) {
    // A button hidden or disabled while held takes no more input: the press ends without a click.
    held->CancelPress();
    pressed_ = nullptr;
    held = nullptr;
  }
  if (held == nullptr) return;
  const bool over = drawList_.ButtonAt(pointer.position) == held;
  held->SetHovered(over);
  if (pointer.releasedThisFrame || !pointer.held) {
    pressed_ = nullptr;
    held->PointerUp(over && pointer.releasedThisFrame);
  }
}

void UiSystem::Render(Engine&) {
  BuildDrawList();
  if (renderer_ != nullptr) renderer_->Draw(drawList_, Input::ScreenWidth(), Input::ScreenHeight());
}

}  // namespace rs
