#pragma once
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Object.h"
#include "platform/scene/Reflection.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rs {

/// Which shader draws a material.
enum class ShaderKind {
  Lit,       ///< Sun, soft shadow, ambient, sky reflection and a rim light.
  Unlit,     ///< Base colour (times texture) plus emission, no light.
  Water,     ///< Animated ripples with a fresnel tint from the shade colour to the sky.
  Particle,  ///< Soft round sprites (or squares, for confetti: textured) for particle systems.
};

/// How a material's pixels combine with what is behind them.
enum class BlendMode { Opaque, Transparent, Additive };

template <>
struct EnumNames<ShaderKind> {
  static constexpr const char* kName = "shader kind";
  static constexpr std::pair<const char*, ShaderKind> values[] = {
      {"lit", ShaderKind::Lit}, {"unlit", ShaderKind::Unlit}, {"water", ShaderKind::Water}, {"particle", ShaderKind::Particle}};
};
template <>
struct EnumNames<BlendMode> {
  static constexpr const char* kName = "blend mode";
  static constexpr std::pair<const char*, BlendMode> values[] = {
      {"opaque", BlendMode::Opaque}, {"transparent", BlendMode::Transparent}, {"additive", BlendMode::Additive}};
};

/// How a surface looks: a shader kind and its values. Shared materials come from
/// content/materials/<name>.json and live for the whole run; a renderer's own instance is a copy
/// that the renderer owns (see MeshRenderer::GetMaterial). Tweens refer to a material through
/// Ref<Material>, which reads as none once the instance is gone.
///
/// Named colour properties: "_Color" and "_BaseColor" (the base colour), "_EmissionColor" (added
/// light: white is fully lit, black is dark), "_ShadeColor" (the water's deep colour). Named floats:
/// "_Smoothness", "_Metallic", "_Rim", "_WaveScale", "_WaveSpeed". Other names are kept but
/// nothing draws them.
class Material : public Object {
 public:
  static constexpr const char* kAssetKind = "material";
  /// The shared material `name` from content/materials (loaded on first use). False with `error`
  /// naming the file and field on a fault.
  static bool Resolve(const std::string& name, const Material*& out, std::string& error);
  static void Describe(Fields<Material>& f);

  std::string name;
  ShaderKind shader = ShaderKind::Lit;
  BlendMode blend = BlendMode::Opaque;
  ColorRGBA color = ColorRGBA::White();
  ColorRGBA emissionColor = ColorRGBA::Black();
  /// The water's deep colour; the lit shader's shadow tint.
  ColorRGBA shadeColor{0.1f, 0.3f, 0.5f, 1.0f};
  /// Multiplies the base colour; none for plain colour.
  AssetRef<Texture> texture;
  /// Texture repeats per mesh texture unit.
  Vec2 textureScale{1.0f, 1.0f};
  /// 0 (matte) to 1 (mirror-like highlight and strong sky reflection).
  float smoothness = 0.35f;
  /// 0 (plastic) to 1 (metal: the reflection takes the base colour).
  float metallic = 0.0f;
  /// Strength of the rim light that outlines shapes against the sky.
  float rim = 0.35f;
  /// Both sides drawn (leaves, flags, water seen from below).
  bool doubleSided = false;
  /// Water: ripple size (world units) and speed.
  float waveScale = 1.0f;
  float waveSpeed = 1.0f;

  /// Reads a named colour property; black for a name never set.
  ColorRGBA GetColor(std::string_view property) const;
  /// Writes a named colour property.
  void SetColor(std::string_view property, const ColorRGBA& value);
  /// True for the built-in names and for names written before.
  bool HasProperty(std::string_view property) const;
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);

 private:
  ColorRGBA* ColorSlot(std::string_view property);
  float* FloatSlot(std::string_view property);

  std::vector<std::pair<std::string, ColorRGBA>> extraColors_;
  std::vector<std::pair<std::string, float>> extraFloats_;
};

}  // namespace rs
