#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/TextRasterizer.h"

#include <glm/mat3x3.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

class Sprite;
class TextLabel;
class UiDrawList;
struct UiDrawItem;

/// Draws the interface with OpenGL (3.3 core; the shaders also build as GLES 3.0): rounded
/// rectangles, sprites, horizontal, vertical and radial fills, labels and outlines, in the order of
/// the draw list, over whatever was drawn before. Each label's text is rasterised once per change
/// of text or size and kept as a texture until the label is gone. Owns its GL objects: create,
/// use and destroy it while the GL context is current, on the main thread.
class CanvasRenderer {
 public:
  CanvasRenderer() = default;
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  /// Builds the shaders and finds the font (in `contentFolder`/fonts, else the system's). Needs a
  /// current GL context. False and `error` (saying what to do) on failure.
  bool Init(const std::string& contentFolder, std::string& error);

  /// Draws the list onto the current framebuffer of `screenWidth` x `screenHeight` pixels.
  void Draw(const UiDrawList& list, int screenWidth, int screenHeight);
  /// Draw calls of the last Draw.
  int LastDrawCalls() const { return drawCalls_; }

 private:
  struct TextTexture {
    ObjectId owner{};
    uint32_t texture = 0;
    std::string text;
    int pixelSize = 0;
    int minPixelSize = 0;
    int boxWidth = 0;
    int boxHeight = 0;
    int align = 0;
    int width = 0;
    int height = 0;
  };
  struct Quad {
    glm::mat3 toPixels{1.0f};
    Vec2 rectMin{0.0f};
    Vec2 rectSize{0.0f};
    ColorRGBA color;
    uint32_t texture = 0;
    float radius = 0.0f;
    int fillMethod = 0;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool clockwise = true;
  };

  void DrawImage(const UiDrawItem& item, const glm::mat3& canvasToPixels);
  void DrawLabel(const UiDrawItem& item, const glm::mat3& canvasToPixels);
  /// Draws the quad, first four times in the outline colour when the item has an outline.
  void DrawWithOutline(const UiDrawItem& item, Quad quad, const glm::mat3& canvasToPixels,
                       const glm::mat3& localToCanvas);
  void DrawQuad(const Quad& quad);
  uint32_t SpriteTexture(const Sprite& sprite);
  /// The label's text drawn at `pixelSize`, or smaller (down to `minPixelSize`) so that it fits in
  /// a box of `boxWidth` x `boxHeight` pixels.
  const TextTexture* LabelTexture(const TextLabel& label, int pixelSize, int minPixelSize, int boxWidth,
                                  int boxHeight);
  void ForgetDeadLabels();
  static uint32_t Upload(const uint8_t* rgba, int width, int height);

  TextRasterizer text_;
  uint32_t program_ = 0;
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  uint32_t whiteTexture_ = 0;
  int uMatrix_ = -1, uScreen_ = -1, uRectMin_ = -1, uRectSize_ = -1, uColor_ = -1, uRadius_ = -1;
  int uFillMethod_ = -1, uFillAmount_ = -1, uFillOrigin_ = -1, uClockwise_ = -1, uTexture_ = -1;
  Vec2 screen_{1.0f};
  std::unordered_map<const Sprite*, uint32_t> sprites_;
  std::unordered_map<const TextLabel*, TextTexture> labels_;
  std::vector<uint8_t> scratch_;
  int drawCalls_ = 0;
  int64_t frames_ = 0;
};

}  // namespace rs
