#pragma once
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace rs {

/// Copies SDL surfaces into plain pixel arrays.
class SurfacePixels {
 public:
  /// `surface` (any format, left as it is) as straight-alpha RGBA8, top row first, tightly
  /// packed. False when SDL cannot convert it.
  static bool ToRgba(SDL_Surface* surface, std::vector<uint8_t>& rgba, int& width, int& height);
};

}  // namespace rs
