/*
 * Turns strings into RGBA pixels through SDL2_ttf, opening one font handle per pixel size and
 * keeping it until the rasterizer is destroyed. Init has to succeed first: it picks the font file,
 * starts the library and opens a first size. Rendering then takes its handle from the cache, draws
 * a temporary surface and converts that into the caller's buffer. Fitting text to a box is
 * repeated rendering at falling sizes.
 */
#include "platform/ui/TextRasterizer.h"

#include "platform/core/Log.h"
#include "platform/ui/SurfacePixels.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace rs {

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

TextRasterizer::~TextRasterizer() {
  // Open fonts must be closed while the library is still running, so TTF_Quit comes last.
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

std::string TextRasterizer::FindFont(const std::string& contentFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::path(contentFolder) / "fonts";
  if (fs::is_directory(folder, ec)) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() == ".ttf") found.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the choice repeatable when several fonts are
    // present.
    std::sort(found.begin(), found.end());
    if (!found.empty()) return found.front().string();
  }
  return fs::exists(kSystemFont, ec) ? std::string(kSystemFont) : std::string();
}

bool TextRasterizer::Init(const std::string& contentFolder, std::string& error) {
  fontPath_ = FindFont(contentFolder);
  if (fontPath_.empty()) {
    error = std::string("no interface font: install the Debian package fonts-dejavu-core (for ") +
            kSystemFont + ") or put a .ttf file in " + contentFolder + "/fonts";
    return false;
  }
  // A second Init must not start the library again, because the destructor calls TTF_Quit once.
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      error = std::string("SDL2_ttf failed to start: ") + TTF_GetError();
      return false;
    }
    ttfStarted_ = true;
  }
  if (FontFor(32) == nullptr) {
    error = "cannot open the interface font " + fontPath_ + ": " + TTF_GetError();
    return false;
  }
  log::debug("interface font: {}", fontPath_);
  return true;
}

TTF_Font* TextRasterizer::FontFor(int pixelSize) {
  // Sizes outside 4 to 512 share the handle of the nearest limit: a request for 2 opens or reuses
  // size 4.
  pixelSize = std::clamp(pixelSize, 4, 512);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (font != nullptr) fonts_.emplace(pixelSize, font);
  return font;
}

bool TextRasterizer::Rasterize(const std::string& text, int pixelSize, int align, std::vector<uint8_t>& rgba,
                               int& width, int& height) {
  if (text.empty()) return false;
  TTF_Font* font = FontFor(pixelSize);
  if (font == nullptr) return false;
  // The handle is shared by all texts of this size, so the alignment left by the previous call has
  // to be replaced.
  TTF_SetFontWrappedAlign(font, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                          : (align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
  // A wrap length of 0 breaks lines at "\n" only.
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (drawn == nullptr) return false;
  const bool converted = SurfacePixels::ToRgba(drawn, rgba, width, height);
  SDL_FreeSurface(drawn);
  return converted;
}

int TextRasterizer::FitPixelSize(const std::string& text, int pixelSize, int minPixelSize, int align, int boxWidth,
                                 int boxHeight, std::vector<uint8_t>& rgba) {
  minPixelSize = std::min(std::max(minPixelSize, 1), pixelSize);
  int width = 0;
  int height = 0;
  if (!Rasterize(text, pixelSize, align, rgba, width, height)) return pixelSize;
  if (width <= boxWidth && height <= boxHeight) return pixelSize;
  // Text grows about in proportion to its size: start from the proportional guess, then step
  // down while hinting still leaves it a pixel or two too big.
  const float shrink = std::min(static_cast<float>(boxWidth) / static_cast<float>(width),
                                static_cast<float>(boxHeight) / static_cast<float>(height));
  int size = std::clamp(static_cast<int>(static_cast<float>(pixelSize) * shrink), minPixelSize, pixelSize - 1);
  // Each pass renders the text anew. The minimum is returned without being rendered here, so rgba
  // may then hold the pixels of a larger size.
  while (size > minPixelSize) {
    if (!Rasterize(text, size, align, rgba, width, height)) return size;
    if (width <= boxWidth && height <= boxHeight) return size;
    --size;
  }
  return minPixelSize;
}

}  // namespace rs
