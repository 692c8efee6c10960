#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

#include <cstdint>

union SDL_Event;

namespace rs {

/// The primary pointer's source: the first finger down, or the left mouse button when no finger
/// is down. Events arrive between frames (from SDL, or from code in tests and scripted runs);
/// at input sampling they become this frame's PointerState: pressed this frame, held, released
/// this frame, and the latest position in screen pixels with the origin at the bottom-left. A
/// press and release between two frames shows as both pressed and released, not held.
/// Register it before the interface system. Main thread only.
class InputSystem : public EngineSystem {
 public:
  InputSystem() = default;

  /// Feeds one SDL event. `windowSize` is the window's size in its own coordinates and
  /// `pixelSize` the drawable's size in pixels (they differ on high-DPI screens). Returns true
  /// when the event was a pointer event.
  bool HandleEvent(const SDL_Event& event, const Vec2& windowSize, const Vec2& pixelSize);

  /// Pointer events in screen pixels, origin bottom-left.
  void PointerDown(const Vec2& position);
  void PointerMove(const Vec2& position);
  void PointerUp(const Vec2& position);
  /// The window lost focus: a held pointer is let go where it was, so nothing stays stuck down.
  void FocusLost();

  void SampleInput(Engine&) override;

 private:
  enum class Source { None, Mouse, Finger };

  bool down_ = false;
  bool downSeen_ = false;
  bool upSeen_ = false;
  Vec2 position_{0.0f};
  Source source_ = Source::None;
  int64_t fingerId_ = 0;
};

}  // namespace rs
