#pragma once
#include <cstdint>
#include <string>

namespace rs::gl {

/// True when the current context is OpenGL ES (the shaders then take the "300 es" header).
/// Needs a current context.
bool ContextIsEs();

/// Compiles `header` + `vertexBody` and `header` + `fragmentBody` and links them into a program.
/// Returns the program name, or 0 with `error` ("shader NAME (vertex): compiler log") on a
/// fault; nothing is left allocated then. Needs a current context; the caller deletes the program.
uint32_t BuildProgram(const char* header, const char* vertexBody, const char* fragmentBody,
                      const std::string& name, std::string& error);

}  // namespace rs::gl
