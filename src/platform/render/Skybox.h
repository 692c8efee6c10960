#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Reflection.h"

#include <string>

namespace rs {

/// A procedural gradient sky: top, horizon and bottom colours and a sun disc that sits where the
/// "Sun" light points from. Loaded from content/skyboxes/<name>.json; lives for the whole run.
/// In the Skybox ambient mode it also lights the scene (see RenderSettings::DynamicGIUpdate).
class Skybox {
 public:
  static constexpr const char* kAssetKind = "skybox";
  /// The skybox `name` from content/skyboxes. False with `error` naming file and field.
  static bool Resolve(const std::string& name, const Skybox*& out, std::string& error);
  static void Describe(Fields<Skybox>& f);

  std::string name;
  ColorRGBA topColor{0.25f, 0.55f, 0.95f, 1.0f};
  ColorRGBA horizonColor{0.85f, 0.92f, 1.0f, 1.0f};
  ColorRGBA bottomColor{0.55f, 0.62f, 0.75f, 1.0f};
  /// Above 1 keeps the horizon colour higher up the sky; below 1 lets the top colour come down.
  float topExponent = 1.0f;
  float bottomExponent = 1.0f;
  ColorRGBA sunColor{1.0f, 0.95f, 0.8f, 1.0f};
  /// Angular radius of the sun disc, degrees (0: no disc).
  float sunSize = 2.5f;
  /// Strength of the glow around the disc.
  float sunGlow = 0.35f;
  /// Multiplies the whole sky.
  float intensity = 1.0f;

  /// The sky colour seen along world direction `dir` (unit), without the sun.
  ColorRGBA Gradient(const Vec3& dir) const;
};

}  // namespace rs
