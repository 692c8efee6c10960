#pragma once
#include "platform/core/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace rs {

struct WindowDef {
  std::string title = "Rollstack";
  /// In the window system's units (pixels unless the screen is high-DPI).
  int width = 540;
  int height = 1170;
  bool fullscreen = false;
  bool vsync = true;
};

/// The game window with its OpenGL 3.3 core context, current on the main thread while the window
/// lives. Resizable and high-DPI aware: the drawable may have more pixels than the window has units.
/// Needs SDL's video subsystem started.
class Window {
 public:
  /// Opens the window and makes its context current; nullptr and `error` (saying what to try)
  /// when it cannot.
  static std::unique_ptr<Window> Create(const WindowDef& def, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size in window units (what mouse coordinates use).
  Vec2 Size() const;
  /// Size of the drawable in pixels (what GL and the interface use).
  Vec2 PixelSize() const;
  /// Shows the frame drawn since the last call.
  void Swap();
  /// The driver syncs swaps to the display.
  bool VsyncOn() const { return vsync_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace rs
