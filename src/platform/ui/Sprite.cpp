#include "platform/ui/Sprite.h"

#include "platform/ui/SurfacePixels.h"

#include <SDL_image.h>

#include "platform/core/ContentFolder.h"

#include <cstdlib>
#include <map>
#include <memory>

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
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    error = "no sprite \"" + name + "\": cannot read " + path + " (" + IMG_GetError() + ")";
    return false;
  }
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  const bool converted = SurfacePixels::ToRgba(loaded, pixels, width, height);
  SDL_FreeSurface(loaded);
  if (!converted) {
    error = "sprite " + path + ": cannot convert to RGBA (" + SDL_GetError() + ")";
    return false;
  }
  out = FromPixels(key, width, height, std::move(pixels));
  return true;
}

}  // namespace rs
