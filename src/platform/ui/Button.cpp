#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiActions.h"

namespace rs {

namespace {
Button::Handler& ClickSoundHook() {
  static Button::Handler hook;
  return hook;
}
}  // namespace

void Button::Describe(Fields<Button>& f) {
  f.Add("interactable", &Button::interactable)
      .Add("pressedColor", &Button::pressedColor)
      .Add("clickSound", &Button::clickSound)
      .Add("onClickAction", &Button::onClickAction)
      .Add("onPointerDownAction", &Button::onPointerDownAction)
      .Add("onPointerUpAction", &Button::onPointerUpAction);
}

void Button::SetClickSoundHook(Handler hook) { ClickSoundHook() = std::move(hook); }

void Button::OnBeforeFirstFrame() {
  // Bound names are checked once the scene's creation hooks have registered their handlers, so
  // a misspelt binding shows up at start-up rather than on the first tap.
  for (const auto* name : {&onClickAction, &onPointerDownAction, &onPointerUpAction}) {
    if (!name->empty() && UiActions::Find(*name) == nullptr && !reportedUnknown_) {
      reportedUnknown_ = true;
      log::error("button {}: no interface action \"{}\" is registered (UiActions::Register)",
                 Owner().Path(), *name);
    }
  }
}

void Button::OnDisable() { CancelPress(); }

void Button::RunAction(const std::string& name, const char* field) {
  if (name.empty()) return;
  if (const UiActions::Handler* handler = UiActions::Find(name)) {
    if (*handler) (*handler)();
    return;
  }
  if (!reportedUnknown_) {
    reportedUnknown_ = true;
    log::error("button {}: {} names \"{}\", which no one registered (UiActions::Register)",
               Owner().Path(), field, name);
  }
}

void Button::PointerDown() {
  pressed_ = true;
  hovered_ = true;
  if (onPointerDown) onPointerDown();
  RunAction(onPointerDownAction, "onPointerDownAction");
}

void Button::PointerUp(bool over) {
  if (!pressed_) return;
  pressed_ = false;
  hovered_ = false;
  if (onPointerUp) onPointerUp();
  RunAction(onPointerUpAction, "onPointerUpAction");
  if (over && interactable && IsActiveAndEnabled()) Click();
}

void Button::CancelPress() {
  pressed_ = false;
  hovered_ = false;
}

void Button::Click() {
  if (clickSound && ClickSoundHook()) ClickSoundHook()();
  if (onClick) onClick();
  RunAction(onClickAction, "onClickAction");
}

}  // namespace rs
