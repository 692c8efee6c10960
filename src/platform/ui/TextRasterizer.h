#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace rs {

/// Turns text into white-on-transparent RGBA pixels with the game's bold sans font (SDL2_ttf).
/// The font is a .ttf in <content>/fonts when there is one, else DejaVu Sans Bold from the
/// Debian package fonts-dejavu-core. Main thread only.
class TextRasterizer {
 public:
  TextRasterizer() = default;
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  /// Finds the font and starts SDL2_ttf. False and `error` (saying what to install) on failure.
  bool Init(const std::string& contentFolder, std::string& error);
  /// The font file in use.
  const std::string& FontPath() const { return fontPath_; }

  /// Renders `text` (lines broken at "\n", each aligned by `align`: -1 left, 0 centre, 1 right)
  /// at `pixelSize` pixels a line into `rgba` (top row first). False when nothing is drawn.
  bool Rasterize(const std::string& text, int pixelSize, int align, std::vector<uint8_t>& rgba,
                 int& width, int& height);

  /// The pixel size at which `text`, rendered as by Rasterize, fits in `boxWidth` x `boxHeight`
  /// pixels: `pixelSize` when it fits already, else the largest smaller size that does, but not
  /// below `minPixelSize` (at which it may still be too big). `rgba` is scratch.
  int FitPixelSize(const std::string& text, int pixelSize, int minPixelSize, int align, int boxWidth, int boxHeight,
                   std::vector<uint8_t>& rgba);

  /// The font file this machine would use, or "" when there is none.
  static std::string FindFont(const std::string& contentFolder);

 private:
  TTF_Font* FontFor(int pixelSize);

  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;
  bool ttfStarted_ = false;
};

}  // namespace rs
