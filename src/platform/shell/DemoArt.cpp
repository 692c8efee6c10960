/*
 * Paints each picture from a shade function that Paint calls once per pixel, packing the result
 * into 8-bit RGBA for Sprite::FromPixels. Where a shape has an edge, the function computes a
 * signed distance and Cover turns it into soft coverage. Over stacks layers from back to front, so
 * the order of its calls is the order of painting. Lengths are fractions of the picture: an edge
 * width of 1.5f / 128.0f is one and a half pixels of a 128-pixel sprite.
 */
#include "platform/shell/DemoArt.h"

#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace rs {

namespace {

// Paints a sprite by asking `shade` for each pixel centre in [0,1]^2 (y up); straight alpha.
const Sprite* Paint(const char* name, int width, int height, const std::function<ColorRGBA(Vec2)>& shade) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The half steps sample pixel centres, and y is flipped because buffer row 0 is the top: in
      // a 128-high picture that row has p.y = 0.996.
      const Vec2 p{(x + 0.5f) / width, 1.0f - (y + 0.5f) / height};
      const ColorRGBA c = shade(p);
      uint8_t* px = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // Clamping first keeps the cast to a byte from wrapping when a shade exceeds 1, as the
      // middle of the sunburst can.
      px[0] = static_cast<uint8_t>(std::lround(math::Clamp01(c.r) * 255));
      px[1] = static_cast<uint8_t>(std::lround(math::Clamp01(c.g) * 255));
      px[2] = static_cast<uint8_t>(std::lround(math::Clamp01(c.b) * 255));
      px[3] = static_cast<uint8_t>(std::lround(math::Clamp01(c.a) * 255));
    }
  }
  return Sprite::FromPixels(name, width, height, std::move(rgba));
}

// Coverage of a shape whose signed distance is `d` (negative inside), antialiased over `aa`.
float Cover(float d, float aa) { return math::Clamp01(0.5f - d / aa); }

float BoxDistance(Vec2 p, Vec2 center, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - center) - (half - Vec2{radius});
  return glm::length(glm::max(q, Vec2{0.0f})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Straight-alpha compositing: the weighted colours are divided by the resulting alpha. Over a
// clear pixel this keeps the upper colour unchanged, with only its alpha scaled by coverage.
ColorRGBA Over(const ColorRGBA& below, const ColorRGBA& above, float coverage) {
  const float a = above.a * coverage;
  const float outA = a + below.a * (1.0f - a);
  // Two transparent layers would otherwise divide zero by zero.
  if (outA <= 0.0f) return ColorRGBA::Clear();
  const auto mix = [&](float b, float t) { return (t * a + b * below.a * (1.0f - a)) / outA; };
  return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), outA};
}

}  // namespace

const Sprite* DemoArt::Gradient(const char* name, const ColorRGBA& top, const ColorRGBA& bottom) {
  return Paint(name, 4, 256, [&](Vec2 p) { return math::Lerp(bottom, top, p.y); });
}

const Sprite* DemoArt::Coin() {
  return Paint("demo/coin", 128, 128, [](Vec2 p) {
    const float r = glm::length(p - Vec2{0.5f});
    const float aa = 1.5f / 128.0f;
    ColorRGBA c = ColorRGBA::Clear();
    c = Over(c, ColorRGBA{0.80f, 0.50f, 0.05f, 1}, Cover(r - 0.48f, aa));
    // Runs from 1 at the upper left corner to 0 at the lower right.
    const float light = 0.5f + 0.5f * (p.y - p.x);
    c = Over(c, math::Lerp(ColorRGBA{0.98f, 0.70f, 0.10f, 1}, ColorRGBA{1.0f, 0.88f, 0.35f, 1}, light), Cover(r - 0.40f, aa));
    // The embossed inner ring and a shine across the upper left.
    c = Over(c, ColorRGBA{0.85f, 0.55f, 0.05f, 1}, Cover(std::abs(r - 0.30f) - 0.025f, aa));
    // A diagonal band where x + y lies within 0.045 of 1.18. Multiplying by the face's coverage
    // below keeps it off the rim.
    const float shine = std::abs((p.x - 0.5f) + (p.y - 0.5f) - 0.18f);
    c = Over(c, ColorRGBA{1, 1, 0.9f, 0.55f}, Cover(shine - 0.045f, aa) * Cover(r - 0.40f, aa));
    return c;
  });
}

const Sprite* DemoArt::Chest(bool colour) {
  const ColorRGBA wood = colour ? ColorRGBA{0.78f, 0.42f, 0.16f, 1} : ColorRGBA{0.55f, 0.55f, 0.58f, 1};
  const ColorRGBA dark = colour ? ColorRGBA{0.52f, 0.25f, 0.08f, 1} : ColorRGBA{0.38f, 0.38f, 0.40f, 1};
  const ColorRGBA metal = colour ? ColorRGBA{1.0f, 0.80f, 0.20f, 1} : ColorRGBA{0.80f, 0.80f, 0.82f, 1};
  return Paint(colour ? "demo/chest" : "demo/chest_grey", 256, 224, [=](Vec2 p) {
    const float aa = 2.0f / 256.0f;
    ColorRGBA c = ColorRGBA::Clear();
    // The dark box goes first and shows around the wood as a border. It also shows between the
    // body, which ends at y = 0.50, and the lid, which starts at 0.53, as the seam.
    c = Over(c, dark, Cover(BoxDistance(p, {0.5f, 0.40f}, {0.44f, 0.33f}, 0.06f), aa));
    c = Over(c, wood, Cover(BoxDistance(p, {0.5f, 0.30f}, {0.40f, 0.20f}, 0.04f), aa));
    c = Over(c, wood, Cover(BoxDistance(p, {0.5f, 0.62f}, {0.40f, 0.09f}, 0.05f), aa));
    for (float x : {0.22f, 0.78f}) c = Over(c, metal, Cover(BoxDistance(p, {x, 0.40f}, {0.035f, 0.33f}, 0.01f), aa));
    c = Over(c, metal, Cover(BoxDistance(p, {0.5f, 0.47f}, {0.07f, 0.09f}, 0.02f), aa));
    c = Over(c, dark, Cover(glm::length(p - Vec2{0.5f, 0.46f}) - 0.022f, aa));
    return c;
  });
}

const Sprite* DemoArt::Star() {
  return Paint("demo/star", 128, 128, [](Vec2 p) {
    const Vec2 d = p - Vec2{0.5f, 0.47f};
    // The swapped arguments put angle zero straight up, so one point of the star faces upwards.
    const float angle = std::atan2(d.x, d.y);
    const float sector = 2.0f * math::kPi / 5.0f;
    // Folds the angle to within 36 degrees of the nearest point: 80 degrees becomes (80 + 36) mod
    // 72 - 36 = 8. The outline below then needs one formula, with radius 0.48 at a point and 0.25
    // midway between two.
    const float a = std::fmod(std::abs(angle) + sector * 0.5f, sector) - sector * 0.5f;
    // The star's outline as a radius that dips between the five points.
    const float edge = 0.46f * (0.5f + 0.5f * std::pow(std::cos(a * 2.5f), 6.0f)) + 0.02f;
    return ColorRGBA{1, 1, 1, Cover(glm::length(d) - edge, 1.5f / 128.0f)};
  });
}

const Sprite* DemoArt::Sunburst() {
  return Paint("demo/sunburst", 256, 256, [](Vec2 p) {
    const Vec2 d = p - Vec2{0.5f};
    const float r = glm::length(d);
    // Twelve rays, one for each period of the cosine; the cube below narrows them.
    const float rays = 0.5f + 0.5f * std::cos(std::atan2(d.y, d.x) * 12.0f);
    const float fade = math::Clamp01(1.0f - r / 0.5f);
    return ColorRGBA{1, 1, 1, std::pow(rays, 3.0f) * fade * 0.8f + fade * fade * 0.3f};
  });
}

const Sprite* DemoArt::SpinnerRing() {
  return Paint("demo/spinner", 128, 128, [](Vec2 p) {
    const Vec2 d = p - Vec2{0.5f};
    const float ring = std::abs(glm::length(d) - 0.38f) - 0.07f;
    // Grows from 0 to 1 counter-clockwise from the left. Scaled by 1.2 it is opaque after about
    // 83% of the circle, then drops to clear at the start, which makes the gap.
    const float turn = (std::atan2(d.y, d.x) + math::kPi) / (2.0f * math::kPi);
    return ColorRGBA{1, 1, 1, Cover(ring, 1.5f / 128.0f) * math::Clamp01(turn * 1.2f)};
  });
}

const Sprite* DemoArt::Disc() {
  return Paint("demo/disc", 128, 128, [](Vec2 p) {
    return ColorRGBA{1, 1, 1, Cover(glm::length(p - Vec2{0.5f}) - 0.48f, 1.5f / 128.0f)};
  });
}

}  // namespace rs
