#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rs {

/// A picture for interface images: straight-alpha RGBA8 pixels, top row first. Sprites are shared
/// assets that live for the whole run; scene data names them by file name in content/ui
/// ("coin" or "coin.png"). A picture file is checked and measured when it is named, and decoded
/// when its pixels are first asked for (by the renderer: a headless run decodes none).
class Sprite {
 public:
  static constexpr const char* kAssetKind = "sprite";

  /// The sprite called `name`, reading the size of content/ui/<name>.png on first use. False and
  /// `error` (naming the file looked for) when there is no such file or it is not a PNG picture.
  static bool Resolve(const std::string& name, const Sprite*& out, std::string& error);
  /// Registers a picture made by code under `name` (replacing none: an existing name is kept).
  static const Sprite* FromPixels(const std::string& name, int width, int height,
                                  std::vector<uint8_t> rgba);
  /// The folder that holds content/ui; defaults to $ROLLSTACK_CONTENT, else "content".
  static void SetContentFolder(const std::string& folder);

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Width * height * 4 bytes, decoded from the file on the first call. Pixels that cannot be
  /// decoded (a file damaged past its header) are logged once and read as transparent.
  const std::vector<uint8_t>& Pixels() const;

 private:
  void Decode() const;

  std::string name_;
  int width_ = 0;
  int height_ = 0;
  /// The picture file still to decode; empty once decoded or for a sprite made by code.
  mutable std::string undecodedPath_;
  mutable std::vector<uint8_t> pixels_;
};

}  // namespace rs
