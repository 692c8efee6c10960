#pragma once

namespace rs {

/// GLSL sources of the renderer (3.30 core). The common block of uniforms (sun, ambient, sky,
/// fog) is shared by every surface shader.
class ShaderSources {
 public:
  static const char* SurfaceVertex();
  /// Fragment shaders by kind: lit, unlit and water.
  static const char* LitFragment();
  static const char* UnlitFragment();
  static const char* WaterFragment();
  static const char* ShadowVertex();
  static const char* ShadowFragment();
  static const char* SkyVertex();
  static const char* SkyFragment();
  static const char* ParticleVertex();
  static const char* ParticleFragment();
};

}  // namespace rs
