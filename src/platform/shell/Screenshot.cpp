#include "platform/shell/Screenshot.h"

#include "platform/ui/SurfacePixels.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace rs {

bool Screenshot::SaveBackBuffer(const std::string& path, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing to capture: the window has no pixels";
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(row * height);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up, PNG's top-down; the window shows no transparency.
  std::vector<uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(flipped.data() + static_cast<size_t>(y) * row, pixels.data() + static_cast<size_t>(height - 1 - y) * row, row);
  }
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), width, height, 32, static_cast<int>(row),
                                                            SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) {
    error = std::string("cannot make the screenshot image: ") + SDL_GetError();
    return false;
  }
  const int saved = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (saved != 0) {
    error = "cannot write the screenshot " + path + ": " + IMG_GetError() + " (does the folder exist?)";
    return false;
  }
  return true;
}

bool Screenshot::LoadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                         std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    error = "cannot read " + path + ": " + IMG_GetError();
    return false;
  }
  const bool converted = SurfacePixels::ToRgba(loaded, rgba, width, height);
  SDL_FreeSurface(loaded);
  if (!converted) {
    error = "cannot convert " + path + ": " + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace rs
