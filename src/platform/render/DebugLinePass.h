#pragma once
#include "platform/core/Math.h"
#include "platform/render/GlShader.h"

#include <cstddef>
#include <string>

namespace rs {

class DebugLines;

/// Draws debug lines (the physics view) over the 3D scene, one pixel wide and without depth
/// test, so outlines inside solid meshes still show. Owns its GL objects: Init, Draw and Release
/// with the GL context current, on the main thread.
class DebugLinePass {
 public:
  /// False with `error` when the line shader does not build.
  bool Init(std::string& error);
  void Release();
  /// Draws `lines` with the camera's `viewProj`; the number of draw calls made (0 or 1).
  int Draw(const DebugLines& lines, const Mat4& viewProj);

 private:
  GlShader shader_;
  unsigned int vao_ = 0;
  unsigned int vbo_ = 0;
  size_t capacity_ = 0;
  bool ready_ = false;
};

}  // namespace rs
