/*
 * Holds one process-wide pointer state and screen size: an input source writes them through
 * MutablePointer and SetScreenSize, and game code reads them back. A capture by the interface
 * hides press, hold and release, but not the position.
 */
#include "platform/scene/Input.h"

namespace rs {

namespace {
PointerState gPointer;
int gScreenWidth = 1242 / 2;
int gScreenHeight = 2688 / 2;
}  // namespace

const PointerState& Input::Pointer() { return gPointer; }
bool Input::PointerPressed() { return gPointer.pressedThisFrame && !gPointer.capturedByUi; }
bool Input::PointerHeld() { return gPointer.held && !gPointer.capturedByUi; }
bool Input::PointerReleased() { return gPointer.releasedThisFrame && !gPointer.capturedByUi; }
Vec2 Input::PointerPosition() { return gPointer.position; }
int Input::ScreenWidth() { return gScreenWidth; }
int Input::ScreenHeight() { return gScreenHeight; }
PointerState& Input::MutablePointer() { return gPointer; }
void Input::SetScreenSize(int width, int height) {
  gScreenWidth = width;
  gScreenHeight = height;
}

}  // namespace rs
