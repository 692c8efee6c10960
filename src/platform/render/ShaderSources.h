#pragma once
#include <vector>

namespace rs {

/// GLSL sources of the renderer. Each is a body without a version line, written in the subset
/// that GLSL 3.30 core and GLSL ES 3.00 share; GlShader puts Header() in front, chosen by the
/// context it compiles in. The common block of uniforms (sun, ambient, sky, fog) is shared by
/// every surface shader. The pointers stay valid for the whole run.
class ShaderSources {
 public:
  /// The version line (and, for GLES, the default precisions) of a context: GLES when `es`.
  static const char* Header(bool es);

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
  /// The debug-line pass: coloured segments, no light.
  static const char* LineVertex();
  static const char* LineFragment();

  /// Every source with a name for messages ("lit", "sky (vertex)"); vertex shaders say so.
  struct Source {
    const char* name;
    const char* text;
  };
  static std::vector<Source> All();
};

}  // namespace rs
