/*
 * Reads and writes PNG files as RGBA8 pixels, using libpng's simplified API for decoding and
 * encoding. ReadSize checks the first 24 bytes by hand, so a size can be had without decoding,
 * while Read decodes the whole picture. Both put the size through the same range check, and on
 * failure they fill `why` and leave the size and pixel outputs as they were.
 */
#include "platform/core/PngFile.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace rs {

namespace {

// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. 00 00 04 00 gives 1024.
uint32_t BigEndian32(const unsigned char* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// Compares while still unsigned, so a header value above INT_MAX is refused before the callers
// cast it to int.
bool SizeInRange(uint32_t width, uint32_t height, std::string& why) {
  const auto max = static_cast<uint32_t>(PngFile::kMaxSide);
  if (width > 0 && height > 0 && width <= max && height <= max) return true;
  why = "its header gives the size " + std::to_string(width) + " x " + std::to_string(height);
  return false;
}

}  // namespace

bool PngFile::ReadSize(const std::string& path, int& width, int& height, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open it";
    return false;
  }
  // The signature, then the IHDR chunk: its length, its name, the width and the height.
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
      !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
      std::string_view(reinterpret_cast<const char*>(head.data() + 12), 4) != "IHDR") {
    why = "not a PNG picture";
    return false;
  }
  // The signature takes 8 bytes, the chunk length 4 and its name 4, which puts the width at 16 and
  // the height at 20.
  const uint32_t w = BigEndian32(head.data() + 16);
  const uint32_t h = BigEndian32(head.data() + 20);
  if (!SizeInRange(w, h, why)) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool PngFile::Read(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height, std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    why = image.message;
    png_image_free(&image);
    return false;
  }
  if (!SizeInRange(image.width, image.height, why)) {
    png_image_free(&image);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which works from the format: four bytes a pixel, so at most
  // 8192 * 8192 * 4 = 268435456 bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    why = image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgba = std::move(pixels);
  return true;
}

bool PngFile::Write(const std::string& path, const uint8_t* rgba, int width, int height, std::string& why) {
  if (width <= 0 || height <= 0) {
    why = "no pixels to write";
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr) == 0) {
    why = image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace rs
