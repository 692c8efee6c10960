/*
 * Draws a prepared list of images and labels with OpenGL, one textured quad at a time and with a
 * single shader. Draw() sets up the GL state and walks the list; DrawImage() and DrawLabel() turn
 * an item into a Quad, DrawWithOutline() adds the outline copies beneath it, and DrawQuad() issues
 * the call. Sprite and label textures are cached between frames, and labels are rasterized again
 * only when something that shapes their pixels changes. Init() has to succeed first, and every
 * method that touches GL needs the context to be current.
 */
#include "platform/ui/CanvasRenderer.h"

#include "platform/gl/GlProgram.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiDrawList.h"

#include <epoxy/gl.h>

#include <array>
#include <cmath>

namespace rs {

namespace {

// The bodies build both as GLSL 3.30 core and as GLSL ES 3.00; only the version line differs.
constexpr const char* kVertexBody = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;
uniform mat3 uMatrix;
uniform vec2 uScreen;
uniform vec2 uRectMin;
uniform vec2 uRectSize;
out vec2 vLocal;
out vec2 vUv;
void main() {
  vec2 local = uRectMin + aCorner * uRectSize;
  vec3 pixel = uMatrix * vec3(local, 1.0);
  gl_Position = vec4(pixel.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vLocal = aCorner * uRectSize;
  vUv = aCorner;
}
)";

// Rounded corners come from the signed distance to the box edge: d is negative inside, and alpha
// fades over about a pixel on either side of zero. Fill method 3 sweeps an angle about the centre,
// starting at the bottom for origin 0 and a quarter turn counter-clockwise further for each step.
// Origin 2 therefore starts at the top, and clockwise with amount 0.25 it fills the top right
// quarter. The texture's v is flipped because the first pixel row is the top one, while y grows
// upwards here.
constexpr const char* kFragmentBody = R"(
precision highp float;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uRectSize;
uniform float uRadius;
uniform int uFillMethod;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uClockwise;
in vec2 vLocal;
in vec2 vUv;
out vec4 fragColor;
const float kTau = 6.28318530718;
bool Filled() {
  if (uFillMethod == 1) return uFillOrigin == 0 ? vUv.x <= uFillAmount : vUv.x >= 1.0 - uFillAmount;
  if (uFillMethod == 2) return uFillOrigin == 0 ? vUv.y <= uFillAmount : vUv.y >= 1.0 - uFillAmount;
  if (uFillMethod == 3) {
    vec2 p = vUv - 0.5;
    float start = float(uFillOrigin) * 0.25 * kTau - 0.25 * kTau;
    float angle = atan(p.y, p.x);
    float turned = uClockwise == 1 ? start - angle : angle - start;
    return mod(turned, kTau) <= uFillAmount * kTau;
  }
  return true;
}
void main() {
  vec4 color = uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  if (uRadius > 0.0) {
    vec2 halfSize = uRectSize * 0.5;
    vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(uRadius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    float aa = max(fwidth(d), 1e-4);
    color.a *= 1.0 - smoothstep(-aa, aa, d);
  }
  if (!Filled() || color.a <= 0.0) discard;
  fragColor = color;
}
)";

// glm matrices are column-major, so the offset goes into the third column.
glm::mat3 Translation(const Vec2& t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

ColorRGBA Multiply(const ColorRGBA& a, const ColorRGBA& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// The checks for 0 let a renderer whose Init() failed part way, or never ran, be destroyed too.
CanvasRenderer::~CanvasRenderer() {
  for (auto& [sprite, texture] : sprites_) glDeleteTextures(1, &texture);
  for (auto& [label, entry] : labels_) glDeleteTextures(1, &entry.texture);
  if (whiteTexture_ != 0) glDeleteTextures(1, &whiteTexture_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  if (program_ != 0) glDeleteProgram(program_);
}

// On failure program_ is left at 0, which makes Draw() return without drawing.
bool CanvasRenderer::Init(const std::string& contentFolder, std::string& error) {
  if (!text_.Init(contentFolder, error)) return false;
  const char* header = gl::ContextIsEs() ? "#version 300 es\n" : "#version 330 core\n";
  program_ = gl::BuildProgram(header, kVertexBody, kFragmentBody, "interface", error);
  if (program_ == 0) return false;
  uMatrix_ = glGetUniformLocation(program_, "uMatrix");
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uRectMin_ = glGetUniformLocation(program_, "uRectMin");
  uRectSize_ = glGetUniformLocation(program_, "uRectSize");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uRadius_ = glGetUniformLocation(program_, "uRadius");
  uFillMethod_ = glGetUniformLocation(program_, "uFillMethod");
  uFillAmount_ = glGetUniformLocation(program_, "uFillAmount");
  uFillOrigin_ = glGetUniformLocation(program_, "uFillOrigin");
  uClockwise_ = glGetUniformLocation(program_, "uClockwise");
  uTexture_ = glGetUniformLocation(program_, "uTexture");

  // The unit square in triangle strip order: bottom left, bottom right, top left, top right. The
  // vertex shader stretches it over each quad's rectangle, so this one buffer serves all quads.
  const std::array<float, 8> corners{0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);

  // Images without a sprite sample this white pixel, so the shader's colour times texture product
  // is just the colour and no second shader is needed.
  const std::array<uint8_t, 4> white{255, 255, 255, 255};
  whiteTexture_ = Upload(white.data(), 1, 1);
  return true;
}

// The caller owns the returned texture and must delete it.
uint32_t CanvasRenderer::Upload(const uint8_t* rgba, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // There are no mipmaps, and GL's default minifying filter expects them; without this line the
  // texture would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// Depth testing and culling are restored at the end if they were on. Blending, the blend function
// and the viewport stay as set here, so whatever draws next inherits them.
void CanvasRenderer::Draw(const UiDrawList& list, int screenWidth, int screenHeight) {
  if (program_ == 0) return;
  drawCalls_ = 0;
  screen_ = Vec2{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean cull = glIsEnabled(GL_CULL_FACE);
  // The list order alone decides what is on top. Culling is off because a mirrored element
  // reverses its winding and would otherwise vanish.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colours are straight alpha, but the alpha channel uses a source factor of one so that coverage
  // adds up correctly. Alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour
  // factors it would drop to 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, screenWidth, screenHeight);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uTexture_, 0);
  glUniform2f(uScreen_, screen_.x, screen_.y);

  for (const UiDrawItem& item : list.Items()) {
    const float scale = item.canvas->Scale();
    const glm::mat3 canvasToPixels(scale, 0, 0, 0, scale, 0, 0, 0, 1);
    // An item without an image must have a label, since DrawLabel() dereferences it unchecked.
    if (item.image != nullptr) {
      DrawImage(item, canvasToPixels);
    } else {
      DrawLabel(item, canvasToPixels);
    }
  }

  glBindVertexArray(0);
  glUseProgram(0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  // Sweeps every 120 drawn frames, about two seconds at 60 frames a second, so that the cost of
  // walking the cache is not paid each frame.
  if (++frames_ % 120 == 0) ForgetDeadLabels();
}

void CanvasRenderer::DrawImage(const UiDrawItem& item, const glm::mat3& canvasToPixels) {
  const Image& image = *item.image;
  const UiRect& rect = item.rect->LocalRect();
  Quad quad;
  quad.rectMin = rect.min;
  quad.rectSize = rect.size;
  quad.color = Multiply(image.color, item.tint);
  quad.radius = image.EffectiveCornerRadius(rect.size);
  // The enum's numeric values are what the shader's Filled() compares: 1 fills along x, 2 along y,
  // 3 around the centre, and any other value draws the whole quad.
  quad.fillMethod = static_cast<int>(image.fillMethod);
  quad.fillAmount = math::Clamp01(image.fillAmount);
  quad.fillOrigin = image.fillOrigin;
  quad.clockwise = image.fillClockwise;
  if (const Sprite* sprite = image.GetSprite(); sprite != nullptr && sprite->Width() > 0) {
    quad.texture = SpriteTexture(*sprite);
    // Shrinks the quad to the largest centred rectangle of the sprite's shape. A 200 x 100 sprite
    // in a 300 x 300 rectangle has aspect 2, so the height becomes 150 with 75 free above and
    // below. The size checks avoid a division by zero.
    if (image.preserveAspect && rect.size.x > 0.0f && rect.size.y > 0.0f) {
      const float aspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
      Vec2 size = rect.size;
      if (size.x / size.y > aspect) size.x = size.y * aspect; else size.y = size.x / aspect;
      quad.rectMin = rect.Center() - size * 0.5f;
      quad.rectSize = size;
    }
  }
  DrawWithOutline(item, quad, canvasToPixels, item.rect->LocalToCanvas());
}

void CanvasRenderer::DrawLabel(const UiDrawItem& item, const glm::mat3& canvasToPixels) {
  const TextLabel& label = *item.label;
  if (label.text.empty() || label.color.a <= 0.0f) return;
  const float scale = item.canvas->Scale();
  // Text is rasterized at its size in screen pixels, not canvas units, to stay sharp: font size 60
  // on a canvas scaled by 0.5 is drawn at 30 pixels. Very small sizes are raised to one pixel.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * scale)));
  const int minPixelSize = std::max(1, static_cast<int>(std::lround(label.minFontSize * scale)));
  const UiRect& rect = item.rect->LocalRect();
  const int boxWidth = static_cast<int>(std::floor(rect.size.x * scale));
  const int boxHeight = static_cast<int>(std::floor(rect.size.y * scale));
  const TextTexture* texture = LabelTexture(label, pixelSize, minPixelSize, boxWidth, boxHeight);
  if (texture == nullptr) return;
  // Back from pixels to canvas units, the space the quad is laid out in.
  const Vec2 size{texture->width / scale, texture->height / scale};
  const Vec2 align = TextLabel::AlignmentFactors(label.alignment);
  // Factors -1, 0, 1 put the text against the low edge, the centre or the high edge.
  const Vec2 spare = rect.size - size;
  Quad quad;
  // With 100 units to spare, the factors -1, 0 and 1 move the text by 0, 50 and 100.
  quad.rectMin = rect.min + spare * (align + 1.0f) * 0.5f;
  quad.rectSize = size;
  quad.color = Multiply(label.color, item.tint);
  quad.texture = texture->texture;
  DrawWithOutline(item, quad, canvasToPixels, item.rect->LocalToCanvas());
}

// The outline is four copies shifted to the diagonals and drawn first, so the element covers their
// middle. An outlined element thus costs up to five draw calls.
void CanvasRenderer::DrawWithOutline(const UiDrawItem& item, Quad quad, const glm::mat3& canvasToPixels,
                                     const glm::mat3& localToCanvas) {
  if (item.outline != nullptr) {
    const Vec2 d = item.outline->effectDistance;
    Quad shadow = quad;
    shadow.color = item.outline->effectColor;
    // Keeps the outline fading with its element: an outline alpha of 0.8 on text at 0.5 becomes
    // 0.4.
    shadow.color.a *= quad.color.a;
    for (const Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}}) {
      // The offset is applied after localToCanvas, so it is in canvas units and does not turn or
      // grow with the element.
      shadow.toPixels = canvasToPixels * Translation(offset) * localToCanvas;
      DrawQuad(shadow);
    }
  }
  quad.toPixels = canvasToPixels * localToCanvas;
  DrawQuad(quad);
}

// Sets every per-quad uniform each time, so nothing carries over from the quad before. The program
// and vertex array must already be bound, which Draw() does.
void CanvasRenderer::DrawQuad(const Quad& quad) {
  if (quad.color.a <= 0.0f || quad.rectSize.x == 0.0f || quad.rectSize.y == 0.0f) return;
  glUniformMatrix3fv(uMatrix_, 1, GL_FALSE, &quad.toPixels[0][0]);
  glUniform2f(uRectMin_, quad.rectMin.x, quad.rectMin.y);
  glUniform2f(uRectSize_, quad.rectSize.x, quad.rectSize.y);
  glUniform4f(uColor_, quad.color.r, quad.color.g, quad.color.b, quad.color.a);
  glUniform1f(uRadius_, quad.radius);
  glUniform1i(uFillMethod_, quad.fillMethod);
  glUniform1f(uFillAmount_, quad.fillAmount);
  glUniform1i(uFillOrigin_, quad.fillOrigin);
  glUniform1i(uClockwise_, quad.clockwise ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, quad.texture != 0 ? quad.texture : whiteTexture_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++drawCalls_;
}

// Uploaded on first use and kept until the renderer is destroyed; later draws do not read the
// sprite's pixels again.
uint32_t CanvasRenderer::SpriteTexture(const Sprite& sprite) {
  if (auto it = sprites_.find(&sprite); it != sprites_.end()) return it->second;
  const uint32_t texture = Upload(sprite.Pixels().data(), sprite.Width(), sprite.Height());
  sprites_.emplace(&sprite, texture);
  return texture;
}

// Returns the cached texture, or rebuilds it when the text, sizes, box or alignment differ. Colour
// is not compared because it is applied while drawing. The owner's id is checked as well as the
// address, since a new label may be allocated where a destroyed one was.
const CanvasRenderer::TextTexture* CanvasRenderer::LabelTexture(const TextLabel& label, int pixelSize,
                                                                int minPixelSize, int boxWidth, int boxHeight) {
  // Only the horizontal factor affects the pixels; DrawLabel() handles the vertical one by placing
  // the quad.
  const int align = static_cast<int>(TextLabel::AlignmentFactors(label.alignment).x);
  auto it = labels_.find(&label);
  if (it != labels_.end() && it->second.owner == label.Id() && it->second.text == label.text &&
      it->second.pixelSize == pixelSize && it->second.minPixelSize == minPixelSize &&
      it->second.boxWidth == boxWidth && it->second.boxHeight == boxHeight && it->second.align == align) {
    return &it->second;
  }
  const int fitted = text_.FitPixelSize(label.text, pixelSize, minPixelSize, align, boxWidth, boxHeight, scratch_);
  int width = 0;
  int height = 0;
  // Returning before the entry is touched leaves any earlier texture in the cache, still owned and
  // deleted later.
  if (!text_.Rasterize(label.text, fitted, align, scratch_, width, height)) return nullptr;
  if (it == labels_.end()) it = labels_.emplace(&label, TextTexture{}).first;
  TextTexture& entry = it->second;
  if (entry.texture != 0) glDeleteTextures(1, &entry.texture);
  entry.owner = label.Id();
  entry.texture = Upload(scratch_.data(), width, height);
  entry.text = label.text;
  // Stores the requested size, not the fitted one, so that the next lookup can match without
  // fitting the text again.
  entry.pixelSize = pixelSize;
  entry.minPixelSize = minPixelSize;
  entry.boxWidth = boxWidth;
  entry.boxHeight = boxHeight;
  entry.align = align;
  entry.width = width;
  entry.height = height;
  return &entry;
}

// Looks only at the stored id: the key may point to a destroyed label and must not be
// dereferenced.
void CanvasRenderer::ForgetDeadLabels() {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (!Object::IsAlive(it->second.owner)) {
      glDeleteTextures(1, &it->second.texture);
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace rs
