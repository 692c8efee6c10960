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
  for (const auto& [name, field] : {std::pair{&onClickAction, "onClickAction"},
                                    std::pair{&onPointerDownAction, "onPointerDownAction"},
                                    std::pair{&onPointerUpAction, "onPointerUpAction"}}) {
    if (!name->empty() && UiActions::Find(*name) == nullptr) ReportUnbound(*name, field);
  }
}

void Button::ReportUnbound(const std::string& name, const char* field) {
  if (reportedUnknown_) return;
  reportedUnknown_ = true;
  // A name a letter or two away from a registered one is a typing mistake in the scene data: an
  // error. Any other name is a handler whose part of the game is not there (yet): the button does
  // nothing, which is worth a debug line, not an error in every player's log.
  const std::string nearest = UiActions::NearestName(name);
  if (!nearest.empty()) {
    log::error("button {}: {} names \"{}\", which no one registered; did you mean \"{}\"?", Owner().Path(),
               field, name, nearest);
  } else {
    log::debug("button {}: {} names \"{}\", which nothing has registered; the button does nothing",
               Owner().Path(), field, name);
  }
}

void Button::OnDisable() { CancelPress(); }

void Button::RunAction(const std::string& name, const char* field) {
  if (name.empty()) return;
  if (const UiActions::Handler* handler = UiActions::Find(name)) {
    if (*handler) (*handler)();
    return;
  }
  ReportUnbound(name, field);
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
