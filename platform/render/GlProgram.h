#pragma once
#include <GLES3/gl3.h>

#include "platform/core/Result.h"

namespace engine {

// A linked GLSL ES 3.00 program, or why a stage did not compile or the program not link.
Result<GLuint> BuildGlProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace engine
