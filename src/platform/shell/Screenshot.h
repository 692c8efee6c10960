#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rs {

/// Saves what the current GL framebuffer holds.
class Screenshot {
 public:
  /// Reads the back buffer (`width` x `height` pixels, the frame drawn but not yet shown) and
  /// writes it as an opaque PNG. False and `error` when it cannot be written.
  static bool SaveBackBuffer(const std::string& path, int width, int height, std::string& error);
  /// Reads a PNG back as RGBA8 pixels, top row first (for checking screenshots). False and
  /// `error` when it cannot be read.
  static bool LoadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                      std::string& error);
};

}  // namespace rs
