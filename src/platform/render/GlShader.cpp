/*
 * Builds a GL program from sources, looks up the uniform locations once, and writes values through
 * those cached locations. Build comes first, then Use, then Set, because GL writes a uniform to
 * whichever program is bound, not to the object Set is called on. A Uniform value indexes the name
 * table and the location array alike.
 */
#include "platform/render/GlShader.h"

#include "platform/gl/GlProgram.h"
#include "platform/render/ShaderSources.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace rs {

namespace {

constexpr const char* kUniformNames[] = {
    "uViewProj", "uTextureScale", "uCameraPos", "uSunDir", "uSunColor", "uAmbientSky", "uAmbientEquator",
    "uAmbientGround", "uSkyTop", "uSkyHorizon", "uSkyBottom", "uSkyExponents", "uReflection", "uFog",
    "uShadowMap", "uLightViewProj", "uShadowParams", "uShadowTexel", "uTexture", "uTime", "uWave",
    "uInvViewProj", "uSun", "uSunGlow", "uCameraRight", "uCameraUp", "uUseTexture", "uMaterialColor",
    "uMaterialEmission"};
// This checks the count only. Two names in the wrong order still compile, and each uniform then
// receives the other's values.
static_assert(std::size(kUniformNames) == static_cast<size_t>(Uniform::Count));

}  // namespace

bool GlShader::Build(const char* vertex, const char* fragment, const char* name, std::string& error) {
  // The sources carry no version line: the header that fits this context goes in front.
  program_ = gl::BuildProgram(ShaderSources::Header(gl::ContextIsEs()), vertex, fragment, name, error);
  if (program_ == 0) return false;
  // A uniform that the linked program does not use gets -1, which Has reports as absent and the
  // glUniform calls ignore.
  for (size_t i = 0; i < locations_.size(); ++i) locations_[i] = glGetUniformLocation(program_, kUniformNames[i]);
  return true;
}

void GlShader::Release() {
  if (program_ != 0) glDeleteProgram(program_);
  program_ = 0;
}

void GlShader::Use() const { glUseProgram(program_); }

void GlShader::Set(Uniform u, int value) const { glUniform1i(locations_[static_cast<int>(u)], value); }
void GlShader::Set(Uniform u, float value) const { glUniform1f(locations_[static_cast<int>(u)], value); }
void GlShader::Set(Uniform u, const Vec2& v) const { glUniform2f(locations_[static_cast<int>(u)], v.x, v.y); }
void GlShader::Set(Uniform u, const Vec3& v) const { glUniform3f(locations_[static_cast<int>(u)], v.x, v.y, v.z); }
void GlShader::Set(Uniform u, const Vec4& v) const { glUniform4f(locations_[static_cast<int>(u)], v.x, v.y, v.z, v.w); }
void GlShader::Set(Uniform u, const Mat4& m) const {
  // No transpose is needed, as glm stores matrices column by column, the way GL reads them.
  glUniformMatrix4fv(locations_[static_cast<int>(u)], 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace rs
