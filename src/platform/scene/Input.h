#pragma once
#include "platform/core/Math.h"

namespace rs {

/// The primary pointer (first touch, or the left mouse button) as sampled at the start of the
/// frame. Positions are screen pixels with the origin at the bottom-left corner.
struct PointerState {
  Vec2 position{0.0f};
  bool pressedThisFrame = false;
  bool held = false;
  bool releasedThisFrame = false;
  /// The press of this frame landed on an interface button, so the game does not see it.
  bool capturedByUi = false;
};

/// Read access for game code; the input source of the shell (or a script) fills it.
class Input {
 public:
  static const PointerState& Pointer();
  /// True on the frame the pointer went down, unless a button took the press.
  static bool PointerPressed();
  /// True while the pointer is held, unless the press that started it went to a button.
  static bool PointerHeld();
  static bool PointerReleased();
  static Vec2 PointerPosition();
  static int ScreenWidth();
  static int ScreenHeight();

  /// For input sources: the state this frame's game code reads.
  static PointerState& MutablePointer();
  static void SetScreenSize(int width, int height);
};

}  // namespace rs
