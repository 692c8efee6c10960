/*
 * Keeps one library of sprites by name, filled either from PNG files or from pixels made by code.
 * Resolve reads just the size of a file and notes its path; the first call of Pixels() decodes it.
 * Sprites are never removed from the library, so the pointers handed out can be kept.
 */
#include "platform/ui/Sprite.h"

#include "platform/core/ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/PngFile.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace rs {

namespace {
// Each sprite is held by a unique_ptr, so its address stays the same as the map grows.
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Library() {
  static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> library;
  return library;
}


// Makes "coin" and "coin.png" share one entry. The match is case-sensitive, and a bare ".png" is
// left as it is.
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
  // The name is the key exactly as given, while Resolve strips ".png" before looking. For a name
  // already taken, the new size and pixels are dropped.
  if (auto it = library.find(name); it != library.end()) return it->second.get();
  auto sprite = std::make_unique<Sprite>();
  sprite->name_ = name;
  sprite->width_ = width;
  sprite->height_ = height;
  sprite->pixels_ = std::move(rgba);
  // Forces the length that Width() and Height() promise: missing bytes become zero, extra ones are
  // cut.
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
  // A failure stores nothing, so asking for the name again tries the file again.
  if (!PngFile::ReadSize(path, width, height, why)) {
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
  // The path is taken out before reading, so a file that fails is tried and logged only once. A
  // moved-from string has no guaranteed content, hence the clear().
  const std::string path = std::move(undecodedPath_);
  undecodedPath_.clear();
  int width = 0;
  int height = 0;
  std::string why;
  // The size was already given out from the header, so a picture that decodes to another size
  // counts as a failure too.
  if (PngFile::Read(path, pixels_, width, height, why) && width == width_ && height == height_) return;
  log::error("sprite {}: cannot decode its pixels ({}); it shows as transparent", path,
             why.empty() ? "the picture is not the size its header gives" : why);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

}  // namespace rs
