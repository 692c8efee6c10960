#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rs {

/// An RGBA8 image kept on the CPU side; the renderer uploads it on first use. Made procedurally
/// by name ("checker:cells=8,a=#ffffff,b=#dddddd", "stripes", "noise", "white") or read from an
/// image file under the content folder ("textures/wood.png"). Textures from the library live for
/// the whole run.
class Texture {
 public:
  static constexpr const char* kAssetKind = "texture";
  /// The library texture named `name` (made or loaded on first use); false with `error` set.
  static bool Resolve(const std::string& name, const Texture*& out, std::string& error);

  /// Builds a procedural texture from its spec; false with `error` for an unknown kind.
  static bool MakeProcedural(const std::string& spec, Texture& out, std::string& error);
  /// Reads an image file (PNG, JPEG...); false with `error` naming the file.
  static bool LoadFile(const std::string& path, Texture& out, std::string& error);

  std::string name;
  int width = 0;
  int height = 0;
  /// Row-major RGBA8, bottom row first (as GL expects).
  std::vector<uint8_t> pixels;

  /// The colour at texel (x, y), for tests and tools.
  ColorRGBA Texel(int x, int y) const;
};

}  // namespace rs
