/*
 * Merges mouse and touch into one pointer and turns events that arrive between frames into one
 * state per frame. HandleEvent converts positions to pixels with the origin at the bottom and
 * picks which device steers through `source_`; the Pointer methods then update the position and
 * set the press and release marks. SampleInput publishes these and clears the marks.
 */
#include "platform/input/InputSystem.h"

#include "platform/scene/Input.h"

#include <SDL.h>

namespace rs {

namespace {
// With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100). The floor of 1
// avoids dividing by a zero window size.
Vec2 FromWindow(float x, float y, const Vec2& windowSize, const Vec2& pixelSize) {
  const Vec2 ratio = pixelSize / glm::max(windowSize, Vec2{1.0f});
  return Vec2{x * ratio.x, pixelSize.y - y * ratio.y};
}
}  // namespace

void InputSystem::PointerDown(const Vec2& position) {
  position_ = position;
  // A second press while down only moves the pointer, so it does not show as a new press.
  if (down_) return;
  down_ = true;
  downSeen_ = true;
}

void InputSystem::PointerMove(const Vec2& position) { position_ = position; }

void InputSystem::PointerUp(const Vec2& position) {
  position_ = position;
  if (!down_) return;
  down_ = false;
  upSeen_ = true;
  // Frees the pointer for whichever device presses next.
  source_ = Source::None;
}

void InputSystem::FocusLost() {
  if (down_) PointerUp(position_);
}

bool InputSystem::HandleEvent(const SDL_Event& event, const Vec2& windowSize, const Vec2& pixelSize) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // SDL also reports touches as mouse events; the finger events below carry them already.
      const bool fromTouch = (event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID;
      // While a finger steers, mouse events are consumed without effect, so they cannot move or
      // release its pointer.
      if (fromTouch || source_ == Source::Finger) return true;
      if (event.type == SDL_MOUSEMOTION) {
        PointerMove(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), windowSize, pixelSize));
        return true;
      }
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 p = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowSize, pixelSize);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        source_ = Source::Mouse;
        PointerDown(p);
      } else {
        PointerUp(p);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL gives finger positions as fractions with y downwards: y 0.25 on a drawable 1000 pixels
      // high becomes 750.
      const Vec2 p{event.tfinger.x * pixelSize.x, (1.0f - event.tfinger.y) * pixelSize.y};
      if (event.type == SDL_FINGERDOWN) {
        // Only the first finger steers; others are ignored until it lifts.
        if (source_ != Source::None) return true;
        source_ = Source::Finger;
        fingerId_ = event.tfinger.fingerId;
        PointerDown(p);
        return true;
      }
      if (source_ != Source::Finger || event.tfinger.fingerId != fingerId_) return true;
      if (event.type == SDL_FINGERUP) {
        PointerUp(p);
      } else {
        PointerMove(p);
      }
      return true;
    }
    default:
      return false;
  }
}

void InputSystem::SampleInput(Engine&) {
  PointerState& pointer = Input::MutablePointer();
  pointer.position = position_;
  pointer.pressedThisFrame = downSeen_;
  pointer.releasedThisFrame = upSeen_;
  pointer.held = down_;
  // The marks last for one sample, while `down_` carries over so that `held` stays true until the
  // release.
  downSeen_ = false;
  upSeen_ = false;
}

}  // namespace rs
