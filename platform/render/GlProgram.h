#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace engine {

// A linked GLSL ES 3.00 program; 0 with `error` set when a stage does not compile or link.
GLuint BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine
