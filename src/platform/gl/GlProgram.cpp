/*
 * Builds a GL program in two steps: each stage is compiled on its own, then both are attached and
 * linked. A step that fails copies the driver's log into `error`, deletes what exists so far and
 * yields 0.
 */
#include "platform/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <array>

namespace rs::gl {

namespace {
GLuint CompileStage(GLenum type, const char* header, const char* body, const std::string& name, std::string& error) {
  // GL joins the two strings in this order, so a #version line in `header` comes first as GLSL
  // requires. The null length array below means both must be null-terminated.
  const std::array<const char*, 2> parts{header, body};
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 2, parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::array<char, 4096> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "shader " + name + (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

bool ContextIsEs() { return epoxy_is_desktop_gl() == 0; }

uint32_t BuildProgram(const char* header, const char* vertexBody, const char* fragmentBody,
                      const std::string& name, std::string& error) {
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, header, vertexBody, name, error);
  if (vs == 0) return 0;
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, header, fragmentBody, name, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is only marked here and goes away with its program, so deleting the program
  // is enough on either path.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::array<char, 4096> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = "shader " + name + " (link): " + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace rs::gl
