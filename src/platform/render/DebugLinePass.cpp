/*
 * Streams one frame's line vertices into a single growing buffer and draws them in one call. Init
 * builds the shader and records the vertex layout, Draw does nothing until that has succeeded, and
 * Release returns the pass to its state before Init.
 */
#include "platform/render/DebugLinePass.h"

#include "platform/render/DebugLines.h"
#include "platform/render/ShaderSources.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace rs {

bool DebugLinePass::Init(std::string& error) {
  if (!shader_.Build(ShaderSources::LineVertex(), ShaderSources::LineFragment(), "debug lines", error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei kStride = sizeof(DebugLineVertex);
  glEnableVertexAttribArray(0);
  // This records the currently bound buffer in the vertex array, so vbo_ must be bound first; its
  // storage can come later.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(DebugLineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offsetof(DebugLineVertex, color)));
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

void DebugLinePass::Release() {
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
  vbo_ = vao_ = 0;
  // Makes the first Draw after a new Init allocate, since the fresh buffer has no storage to
  // refill.
  capacity_ = 0;
  shader_.Release();
  ready_ = false;
}

int DebugLinePass::Draw(const DebugLines& lines, const Mat4& viewProj) {
  if (!ready_ || lines.Empty()) return 0;
  const auto& vertices = lines.Vertices();
  const size_t bytes = vertices.size() * sizeof(DebugLineVertex);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Grown only when the view outgrows it; otherwise refilled in place.
  if (bytes > capacity_) {
    // Doubling leaves headroom: a view of 1000 bytes reserves 2000, so it can grow to twice its
    // size before the next allocation.
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  shader_.Use();
  shader_.Set(Uniform::ViewProj, viewProj);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  glUseProgram(0);
  return 1;
}

}  // namespace rs
