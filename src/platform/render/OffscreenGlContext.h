#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rs {

/// Which API an offscreen context speaks.
enum class OffscreenGlApi {
  Core33,  ///< desktop OpenGL 3.3 core, as the desktop build's window
  Es30,    ///< OpenGL ES 3.0, as the phones (to check that the shaders build there too)
};

/// A GL 3.3 core (or GLES 3.0) context with no window (EGL, surfaceless), drawing into its own framebuffer of
/// `width` x `height` pixels. For tests, benchmarks and tools that render without a screen.
/// Made current on creation; main thread only.
class OffscreenGlContext {
 public:
  OffscreenGlContext() = default;
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  /// False with `error` set when this machine cannot give such a context.
  bool Create(int width, int height, std::string& error, OffscreenGlApi api = OffscreenGlApi::Core33);
  /// Makes this context current again (after another context was made current).
  void MakeCurrent() const;
  /// Binds the offscreen framebuffer (Create leaves it bound).
  void Bind() const;
  /// The framebuffer's pixels, RGBA8, bottom row first.
  std::vector<uint8_t> ReadPixels() const;
  /// The colour of one pixel (origin bottom-left).
  ColorRGBA Pixel(const std::vector<uint8_t>& pixels, int x, int y) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned int fbo_ = 0;
  unsigned int color_ = 0;
  unsigned int depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace rs
