/*
 * Opens an SDL window with an OpenGL 3.3 core context and hands it out as an owning pointer, or
 * returns null with a message. Create fills in the window handle first and the context second, so
 * an early return lets the destructor release just what exists by then. Both sizes are asked from
 * SDL at each call, so a resize needs no bookkeeping here.
 */
#include "platform/shell/Window.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace rs {

std::unique_ptr<Window> Window::Create(const WindowDef& def, std::string& error) {
  // SDL reads these attributes while it creates the window and the context, so they have to be set
  // before either call.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // The constructor is private, so std::make_unique cannot reach it and the object is created with
  // new.
  std::unique_ptr<Window> window(new Window());
  window->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     def.width, def.height, flags);
  if (window->window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError() +
            " (is there a display? set DISPLAY, run under xvfb-run, or use --headless)";
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (window->context_ == nullptr) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
            " (update the graphics driver, or try LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer)";
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent. SDL
  // returns 0 when the interval is accepted, which means vsync_ tells what the driver granted, not
  // just what was asked for.
  window->vsync_ = def.vsync && SDL_GL_SetSwapInterval(1) == 0;
  log::info("window {}x{} pixels, {} ({}), vsync {}", static_cast<int>(window->PixelSize().x),
            static_cast<int>(window->PixelSize().y), reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)), window->vsync_ ? "on" : "off");
  return window;
}

// The context goes before the window it was created for. Either handle is null when Create stopped
// early.
Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

Vec2 Window::Size() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

// On a screen with a scale of 2, a window of 540 by 1170 units gives 1080 by 2340 here.
Vec2 Window::PixelSize() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace rs
