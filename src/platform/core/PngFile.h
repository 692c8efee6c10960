#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rs {

/// PNG pictures as straight-alpha RGBA8 pixels, top row first, tightly packed (libpng). Every
/// picture file of the game is a PNG: interface art, textures, screenshots.
class PngFile {
 public:
  /// Pictures larger than this on a side are no art of ours: a damaged header, not a size.
  static constexpr int kMaxSide = 8192;

  /// The size the file's header gives, read without decoding. False and `why` ("cannot open
  /// it", "not a PNG picture", a size of 0 or above kMaxSide) otherwise.
  static bool ReadSize(const std::string& path, int& width, int& height, std::string& why);
  /// Decodes the whole picture (any bit depth or colour type) into `rgba`. False and `why` when it
  /// cannot be read or decoded.
  static bool Read(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height, std::string& why);
  /// Writes width * height RGBA8 pixels, top row first. False and `why` when it cannot.
  static bool Write(const std::string& path, const uint8_t* rgba, int width, int height, std::string& why);
};

}  // namespace rs
