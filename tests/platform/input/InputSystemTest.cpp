/*
 * Sends presses, moves, releases and SDL events to an InputSystem and checks the static pointer
 * state after each engine frame. Events change that state only when a frame runs, so each step
 * calls Frame between the input and the check. The tests using SDL events also cover the
 * conversion from window units or finger fractions to pixels counted from the bottom left, and
 * which events are ignored.
 */
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Input.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include <gtest/gtest.h>

namespace rs {
namespace {

class InputSystemTest : public ::testing::Test {
 protected:
  InputSystemTest() {
    // The pointer state is shared by the whole program, so each test starts by clearing what the
    // one before it left behind.
    Input::MutablePointer() = PointerState{};
    engine_.AddSystem(&input_);
  }
  void Frame() { engine_.RunFrame(1.0 / 60.0); }
  const PointerState& P() const { return Input::Pointer(); }

  // A 540 x 1170 window on a screen with two pixels per unit.
  const Vec2 window_{540, 1170};
  const Vec2 pixels_{1080, 2340};
  Engine engine_;
  InputSystem input_;
};

TEST_F(InputSystemTest, PressHoldReleaseShowOnTheirFramesOnly) {
  input_.PointerDown({10, 20});
  Frame();
  EXPECT_TRUE(P().pressedThisFrame);
  EXPECT_TRUE(P().held);
  EXPECT_FALSE(P().releasedThisFrame);
  input_.PointerMove({30, 40});
  Frame();
  EXPECT_FALSE(P().pressedThisFrame);
  EXPECT_TRUE(P().held);
  EXPECT_EQ(P().position, (Vec2{30, 40}));
  input_.PointerUp({35, 45});
  Frame();
  EXPECT_TRUE(P().releasedThisFrame);
  EXPECT_FALSE(P().held);
  Frame();
  EXPECT_FALSE(P().releasedThisFrame);
}

TEST_F(InputSystemTest, TapBetweenTwoFramesIsPressedAndReleasedButNotHeld) {
  // Both events arrive before a single frame, so the press must not be lost although the pointer
  // is already up when the state is read.
  input_.PointerDown({10, 20});
  input_.PointerUp({10, 20});
  Frame();
  EXPECT_TRUE(P().pressedThisFrame);
  EXPECT_TRUE(P().releasedThisFrame);
  EXPECT_FALSE(P().held);
}

TEST_F(InputSystemTest, LosingFocusLetsGoOfAHeldPointer) {
  input_.PointerDown({10, 20});
  Frame();
  // No PointerUp follows here: the lost focus itself has to produce the release.
  input_.FocusLost();
  Frame();
  EXPECT_TRUE(P().releasedThisFrame);
  EXPECT_FALSE(P().held);
}

// `which` names the mouse that sent the event. SDL sets it to SDL_TOUCH_MOUSEID on mouse events
// that it derives from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST_F(InputSystemTest, MouseIsMappedToPixelsFromTheBottomLeft) {
  const SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 100, 170);
  EXPECT_TRUE(input_.HandleEvent(down, window_, pixels_));
  Frame();
  EXPECT_TRUE(P().pressedThisFrame);
  EXPECT_FLOAT_EQ(P().position.x, 200.0f);
  // The scale is 1080 / 540 = 2, so y = 170 lies 340 pixels below the top edge, which is 2000
  // above the bottom.
  EXPECT_FLOAT_EQ(P().position.y, 2340.0f - 340.0f);
  SDL_Event right = MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
  right.button.button = SDL_BUTTON_RIGHT;
  // The left release and the right press go into the same frame. If the right button counted, this
  // frame would report a press as well.
  input_.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 170), window_, pixels_);
  input_.HandleEvent(right, window_, pixels_);
  Frame();
  EXPECT_TRUE(P().releasedThisFrame);
  EXPECT_FALSE(P().pressedThisFrame) << "only the left button is the pointer";
}

TEST_F(InputSystemTest, FirstFingerSteersAndTouchMouseEchoesAreIgnored) {
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), window_, pixels_);
  // SDL's mouse copy of the same touch, and a second finger: neither moves the pointer.
  input_.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 500, 500, SDL_TOUCH_MOUSEID), window_, pixels_);
  input_.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), window_, pixels_);
  Frame();
  EXPECT_TRUE(P().pressedThisFrame);
  // 0.25 of 1080 is 270, and 0.75 from the top leaves 0.25 of 2340, which is 585. Had the echo or
  // finger 8 been followed, the position would differ.
  EXPECT_FLOAT_EQ(P().position.x, 270.0f);
  EXPECT_FLOAT_EQ(P().position.y, 585.0f);
  input_.HandleEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.1f), window_, pixels_);
  Frame();
  EXPECT_TRUE(P().held) << "lifting the second finger does not end the first one's touch";
  // Finger 7 began the touch, so only its own lift ends it, wherever on the screen that happens.
  input_.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), window_, pixels_);
  Frame();
  EXPECT_TRUE(P().releasedThisFrame);
}

}  // namespace
}  // namespace rs
