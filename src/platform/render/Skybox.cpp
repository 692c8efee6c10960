/*
 * Registers the sky's fields for loading, looks skyboxes up by name, and evaluates the vertical
 * colour gradient on the CPU.
 */
#include "platform/render/Skybox.h"

#include "platform/render/RenderAssets.h"

#include <cmath>

namespace rs {

void Skybox::Describe(Fields<Skybox>& f) {
  f.Add("topColor", &Skybox::topColor)
      .Add("horizonColor", &Skybox::horizonColor)
      .Add("bottomColor", &Skybox::bottomColor)
      .Add("topExponent", &Skybox::topExponent)
      .Add("bottomExponent", &Skybox::bottomExponent)
      .Add("sunColor", &Skybox::sunColor)
      .Add("sunSize", &Skybox::sunSize)
      .Add("sunGlow", &Skybox::sunGlow)
      .Add("intensity", &Skybox::intensity);
}

bool Skybox::Resolve(const std::string& name, const Skybox*& out, std::string& error) {
  out = RenderAssets::FindSkybox(name, error);
  return out != nullptr;
}

// The shader computes the same curve (SkyShaders: skyGradient); keep them together.
ColorRGBA Skybox::Gradient(const Vec3& dir) const {
  // Rounding can push a unit vector's y just past 1; the clamp keeps the blend weight between 0
  // and 1.
  const float y = math::Clamp(dir.y, -1.0f, 1.0f);
  ColorRGBA c;
  if (y >= 0.0f) {
    // With topExponent 2, y = 0.5 blends a quarter of the way to the top colour. The 0.01 floor
    // matters at the horizon, where an exponent of 0 would give pow(0, 0) = 1, the full top
    // colour.
    c = math::Lerp(horizonColor, topColor, std::pow(y, std::max(topExponent, 0.01f)));
  } else {
    c = math::Lerp(horizonColor, bottomColor, std::pow(-y, std::max(bottomExponent, 0.01f)));
  }
  return {c.r * intensity, c.g * intensity, c.b * intensity, 1.0f};
}

}  // namespace rs
