#include "platform/ui/Sprite.h"

#include "platform/ui/SurfacePixels.h"

#include <SDL_image.h>

#include "platform/core/ContentFolder.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>

namespace rs {

namespace {
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Library() {
  static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> library;
  return library;
}


std::string StripPng(const std::string& name) {
  const std::string ext = ".png";
  if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
    return name.substr(0, name.size() - ext.size());
  }
  return name;
}
// Pictures larger than this on a side are not interface art: a damaged header, not a size.
constexpr uint32_t kMaxSide = 16384;

uint32_t BigEndian32(const unsigned char* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// The size a PNG file gives in its header (the signature, then the IHDR chunk), without decoding.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot open it";
    return false;
  }
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
      !std::equal(std::begin(kSignature), std::end(kSignature), head.begin()) ||
      std::string_view(reinterpret_cast<const char*>(head.data() + 12), 4) != "IHDR") {
    why = "not a PNG picture";
    return false;
  }
  const uint32_t w = BigEndian32(head.data() + 16);
  const uint32_t h = BigEndian32(head.data() + 20);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
    why = "its header gives the size " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}
}  // namespace

void Sprite::SetContentFolder(const std::string& folder) { ContentFolder::Set(folder); }

const Sprite* Sprite::FromPixels(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
  auto& library = Library();
  if (auto it = library.find(name); it != library.end()) return it->second.get();
  auto sprite = std::make_unique<Sprite>();
  sprite->name_ = name;
  sprite->width_ = width;
  sprite->height_ = height;
  sprite->pixels_ = std::move(rgba);
  sprite->pixels_.resize(static_cast<size_t>(width) * height * 4);
  return library.emplace(name, std::move(sprite)).first->second.get();
}

bool Sprite::Resolve(const std::string& name, const Sprite*& out, std::string& error) {
  const std::string key = StripPng(name);
  auto& library = Library();
  if (auto it = library.find(key); it != library.end()) {
    out = it->second.get();
    return true;
  }
  const std::string path = ContentFolder::Get() + "/ui/" + key + ".png";
  int width = 0;
  int height = 0;
  std::string why;
  if (!ReadPngSize(path, width, height, why)) {
    error = "no sprite \"" + name + "\": cannot read " + path + " (" + why + ")";
    return false;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->name_ = key;
  sprite->width_ = width;
  sprite->height_ = height;
  sprite->undecodedPath_ = path;
  out = library.emplace(key, std::move(sprite)).first->second.get();
  return true;
}

const std::vector<uint8_t>& Sprite::Pixels() const {
  if (!undecodedPath_.empty()) Decode();
  return pixels_;
}

void Sprite::Decode() const {
  const std::string path = std::move(undecodedPath_);
  undecodedPath_.clear();
  SDL_Surface* loaded = IMG_Load(path.c_str());
  int width = 0;
  int height = 0;
  const bool converted = loaded != nullptr && SurfacePixels::ToRgba(loaded, pixels_, width, height);
  if (loaded != nullptr) SDL_FreeSurface(loaded);
  if (converted && width == width_ && height == height_) return;
  log::error("sprite {}: cannot decode its pixels ({}); it shows as transparent", path,
             !converted ? std::string(IMG_GetError()) : "the picture is not the size its header gives");
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

}  // namespace rs
