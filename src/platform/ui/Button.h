#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>

namespace rs {

/// Makes an interface element pressable. A press that lands on it (on its own graphic or a
/// child's, unless something drawn above takes it) is the button's: the game does not see it as a
/// touch (PointerState::capturedByUi). Releasing over the button clicks it: the click sound hook
/// runs, then `onClick`, then the handler named by `onClickAction` (see UiActions). While pressed
/// and under the pointer, the image on the same object is drawn tinted by `pressedColor`.
/// Handlers run on the main thread during input sampling, at the start of the frame.
class Button : public Component {
  RS_COMPONENT(Button)

 public:
  using Handler = std::function<void()>;

  bool interactable = true;
  /// Multiplies the image colour while the button is held down.
  ColorRGBA pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  /// Plays the click sound hook on every click.
  bool clickSound = true;
  /// Names of UiActions handlers bound by scene data (empty for none).
  std::string onClickAction;
  std::string onPointerDownAction;
  std::string onPointerUpAction;

  /// Handlers set by code; copied with the button when it is instantiated.
  Handler onClick;
  Handler onPointerDown;
  Handler onPointerUp;

  static void Describe(Fields<Button>& f);

  /// The sound every button click makes (the game's click sound); empty for silence.
  static void SetClickSoundHook(Handler hook);

  /// Held down by the pointer right now.
  bool IsPressed() const { return pressed_; }
  /// The pointer that holds it is over it (the tint shows).
  bool IsPressedAndHovered() const { return pressed_ && hovered_; }

  // ---- called by the interface system ----
  void PointerDown();
  /// `over`: the release happened over this button, which makes it a click.
  void PointerUp(bool over);
  void SetHovered(bool hovered) { hovered_ = hovered; }
  /// Drops a press without a click (the button was hidden or disabled meanwhile).
  void CancelPress();
  /// Runs the click handlers as a release over the button would.
  void Click();

  void OnBeforeFirstFrame() override;
  void OnDisable() override;

 private:
  void RunAction(const std::string& name, const char* field);
  /// Once per button: an error for a name that looks misspelt, a debug line for any other.
  void ReportUnbound(const std::string& name, const char* field);

  bool pressed_ = false;
  bool hovered_ = false;
  bool reportedUnknown_ = false;
};

}  // namespace rs
