/*
 * Produces RGBA8 images on the CPU, either computed from a text spec or read from an image file.
 * Both paths store the bottom row first, four bytes per texel without padding, and Texel() relies
 * on that layout. Procedural kinds differ only in the colour function they hand to Fill(), which
 * sizes the buffer and converts to bytes. Lookup by name goes through the asset library.
 */
#include "platform/render/Texture.h"

#include "platform/render/AssetSpec.h"
#include "platform/core/PngFile.h"
#include "platform/render/RenderAssets.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {

// Rounds to nearest after clamping, so 0.5 becomes 127.5 and then 128, and out-of-range colours
// cannot wrap around.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

void Fill(Texture& t, int size, const auto& colorAt) {
  t.width = size;
  t.height = size;
  t.pixels.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const ColorRGBA c = colorAt(x, y);
      uint8_t* p = &t.pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = ToByte(c.a);
    }
  }
}

// A cheap integer hash, so the noise texture is the same on every run and machine.
float Hash01(int x, int y) {
  // The arithmetic is unsigned on purpose: overflow wraps in a defined way, where signed overflow
  // would be undefined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

// The caller must keep x and y within the image. At width 4, texel (1, 2) starts at byte (2 * 4 +
// 1) * 4 = 36.
ColorRGBA Texture::Texel(int x, int y) const {
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// The name and pixels are written before the final check, so use `out` only when this returns
// true.
bool Texture::MakeProcedural(const std::string& specText, Texture& out, std::string& error) {
  AssetSpec spec;
  if (!spec.Parse(specText, error)) return false;
  out.name = specText;
  const int size = spec.Integer("size", 128, 4, 2048);
  const ColorRGBA a = spec.Color("a", ColorRGBA::White());
  const std::string& kind = spec.Kind();
  if (kind == "white") {
    // A single colour needs no resolution, so `size` has no effect on this kind.
    Fill(out, 4, [](int, int) { return ColorRGBA::White(); });
  } else if (kind == "checker") {
    const ColorRGBA b = spec.Color("b", {0.8f, 0.8f, 0.8f, 1});
    const int cells = spec.Integer("cells", 8, 1, size);
    // Size 128 with 8 cells gives 16-texel cells, and texel (20, 5) lies in cell (1, 0), an odd
    // sum, so it takes b. The division rounds down: size 100 gives 12-texel cells and a partial
    // ninth of 4 texels.
    const int cell = std::max(1, size / cells);
    Fill(out, size, [&](int x, int y) { return ((x / cell + y / cell) % 2 == 0) ? a : b; });
  } else if (kind == "stripes") {
    const ColorRGBA b = spec.Color("b", {0.8f, 0.8f, 0.8f, 1});
    const int count = spec.Integer("count", 8, 1, size);
    const int band = std::max(1, size / count);
    // Only x matters, so the bands run vertically.
    Fill(out, size, [&](int x, int) { return ((x / band) % 2 == 0) ? a : b; });
  } else if (kind == "noise") {
    const ColorRGBA b = spec.Color("b", {0.85f, 0.85f, 0.85f, 1});
    Fill(out, size, [&](int x, int y) { return math::Lerp(a, b, Hash01(x, y)); });
  } else {
    error = "unknown procedural texture \"" + kind + "\" (white, checker, stripes, noise)";
    return false;
  }
  // The spec has the last word: its verdict comes after all the keys this kind uses have been
  // read.
  return spec.Finish(error);
}

bool Texture::LoadFile(const std::string& path, Texture& out, std::string& error) {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  std::string why;
  if (!PngFile::Read(path, rgba, width, height, why)) {
    error = path + ": cannot read image: " + why;
    return false;
  }
  out.width = width;
  out.height = height;
  out.pixels.resize(rgba.size());
  // Image files store the top row first; GL wants the bottom row first.
  const size_t row = static_cast<size_t>(width) * 4;
  // In an image 3 rows high, source row 0 lands in row 2 and row 1 stays in place.
  for (int y = 0; y < height; ++y) {
    std::copy_n(&rgba[static_cast<size_t>(y) * row], row, &out.pixels[static_cast<size_t>(height - 1 - y) * row]);
  }
  out.name = path;
  return true;
}

bool Texture::Resolve(const std::string& name, const Texture*& out, std::string& error) {
  out = RenderAssets::FindTexture(name, error);
  return out != nullptr;
}

}  // namespace rs
