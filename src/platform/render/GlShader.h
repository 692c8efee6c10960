#pragma once
#include "platform/core/Math.h"

#include <array>
#include <string>

namespace rs {

/// The uniforms the renderer's shaders use; each program looks all of them up once at link.
enum class Uniform {
  ViewProj, TextureScale, CameraPos, SunDir, SunColor, AmbientSky, AmbientEquator, AmbientGround,
  SkyTop, SkyHorizon, SkyBottom, SkyExponents, Reflection, Fog, ShadowMap, LightViewProj, ShadowParams,
  ShadowTexel, Texture, Time, Wave, InvViewProj, Sun, SunGlow, CameraRight, CameraUp, UseTexture,
  MaterialColor, MaterialEmission, Count
};

/// A linked GL program and its uniform locations. Needs a current GL context for every call;
/// Release before the context goes.
class GlShader {
 public:
  /// Compiles and links sources written without a version line (ShaderSources::Header for the
  /// current context goes in front); false with `error` holding the driver's log and `name`.
  bool Build(const char* vertex, const char* fragment, const char* name, std::string& error);
  void Release();
  void Use() const;
  bool Has(Uniform u) const { return locations_[static_cast<int>(u)] >= 0; }
  void Set(Uniform u, int value) const;
  void Set(Uniform u, float value) const;
  void Set(Uniform u, const Vec2& value) const;
  void Set(Uniform u, const Vec3& value) const;
  void Set(Uniform u, const Vec4& value) const;
  void Set(Uniform u, const Mat4& value) const;

 private:
  unsigned int program_ = 0;
  std::array<int, static_cast<int>(Uniform::Count)> locations_{};
};

}  // namespace rs
