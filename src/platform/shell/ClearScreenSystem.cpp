/*
 * Sets the viewport, then clears colour and depth, with alpha fixed at 1.
 */
#include "platform/shell/ClearScreenSystem.h"

#include <epoxy/gl.h>

namespace rs {

void ClearScreenSystem::Render(Engine&) {
  glViewport(0, 0, width_, height_);
  glClearColor(color_.r, color_.g, color_.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace rs
