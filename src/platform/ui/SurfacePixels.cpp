/*
 * Converts a surface to one fixed pixel format and copies it out row by row, freeing the converted
 * copy and leaving the caller's surface alone.
 */
#include "platform/ui/SurfacePixels.h"

#include <SDL.h>

#include <cstring>

namespace rs {

bool SurfacePixels::ToRgba(SDL_Surface* surface, std::vector<uint8_t>& rgba, int& width, int& height) {
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
  if (converted == nullptr) return false;
  width = converted->w;
  height = converted->h;
  const size_t row = static_cast<size_t>(width) * 4;
  rgba.resize(row * height);
  SDL_LockSurface(converted);
  for (int y = 0; y < height; ++y) {
    // SDL may pad its rows, so the source steps by pitch and the target by width * 4.
    std::memcpy(rgba.data() + static_cast<size_t>(y) * row,
                static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch, row);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace rs
