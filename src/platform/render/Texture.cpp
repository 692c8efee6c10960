#include "platform/render/Texture.h"

#include "platform/render/AssetSpec.h"
#include "platform/render/RenderAssets.h"

#include <SDL2/SDL_image.h>

#include <cmath>

namespace rs {

namespace {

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
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

ColorRGBA Texture::Texel(int x, int y) const {
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture::MakeProcedural(const std::string& specText, Texture& out, std::string& error) {
  AssetSpec spec;
  if (!spec.Parse(specText, error)) return false;
  out.name = specText;
  const int size = spec.Integer("size", 128, 4, 2048);
  const ColorRGBA a = spec.Color("a", ColorRGBA::White());
  const std::string& kind = spec.Kind();
  if (kind == "white") {
    Fill(out, 4, [](int, int) { return ColorRGBA::White(); });
  } else if (kind == "checker") {
    const ColorRGBA b = spec.Color("b", {0.8f, 0.8f, 0.8f, 1});
    const int cells = spec.Integer("cells", 8, 1, size);
    const int cell = std::max(1, size / cells);
    Fill(out, size, [&](int x, int y) { return ((x / cell + y / cell) % 2 == 0) ? a : b; });
  } else if (kind == "stripes") {
    const ColorRGBA b = spec.Color("b", {0.8f, 0.8f, 0.8f, 1});
    const int count = spec.Integer("count", 8, 1, size);
    const int band = std::max(1, size / count);
    Fill(out, size, [&](int x, int) { return ((x / band) % 2 == 0) ? a : b; });
  } else if (kind == "noise") {
    const ColorRGBA b = spec.Color("b", {0.85f, 0.85f, 0.85f, 1});
    Fill(out, size, [&](int x, int y) { return math::Lerp(a, b, Hash01(x, y)); });
  } else {
    error = "unknown procedural texture \"" + kind + "\" (white, checker, stripes, noise)";
    return false;
  }
  return spec.Finish(error);
}

bool Texture::LoadFile(const std::string& path, Texture& out, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    error = path + ": cannot read image: " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    error = path + ": cannot convert image to RGBA: " + SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  // Image files store the top row first; GL wants the bottom row first.
  for (int y = 0; y < out.height; ++y) {
    const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(src, src + out.width * 4, &out.pixels[static_cast<size_t>(out.height - 1 - y) * out.width * 4]);
  }
  SDL_FreeSurface(rgba);
  out.name = path;
  return true;
}

bool Texture::Resolve(const std::string& name, const Texture*& out, std::string& error) {
  out = RenderAssets::FindTexture(name, error);
  return out != nullptr;
}

}  // namespace rs
