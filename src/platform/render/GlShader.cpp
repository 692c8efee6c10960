#include "platform/render/GlShader.h"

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
static_assert(std::size(kUniformNames) == static_cast<size_t>(Uniform::Count));

GLuint Compile(GLenum type, const char* source, const char* name, std::string& error) {
  // The sources carry no version line: the header that fits this context goes in front.
  const char* parts[] = {ShaderSources::Header(epoxy_is_desktop_gl() == 0), source};
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[4096] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlShader::Build(const char* vertex, const char* fragment, const char* name, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name, error);
  if (vs == 0) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[4096] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader ") + name + " (link): " + log;
    Release();
    return false;
  }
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
  glUniformMatrix4fv(locations_[static_cast<int>(u)], 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace rs
