/*
 * Compiles two shader sources and links them into a GL program, which the caller then owns.
 * Whichever step fails, the driver's log becomes the error text and the GL objects made so far are
 * deleted. A GL context must be current.
 */
#include "platform/render/GlProgram.h"

#include <string>
#include <vector>

namespace engine {
namespace {

Result<GLuint> Compile(GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so log.data() is a valid empty string even when the driver reports
  // no log.
  std::vector<char> log(std::size_t(length > 0 ? length : 1));
  glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
  glDeleteShader(shader);
  return Fail(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data());
}

}  // namespace

Result<GLuint> BuildGlProgram(const char* vertexSource, const char* fragmentSource) {
  Result<GLuint> vs = Compile(GL_VERTEX_SHADER, vertexSource);
  if (!vs) return vs;
  Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!fs) {
    glDeleteShader(*vs);
    return fs;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, *vs);
  glAttachShader(program, *fs);
  glLinkProgram(program);
  // This only marks them for deletion: GL keeps attached shaders until the program itself is
  // deleted.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  glDeleteProgram(program);
  return Fail(std::string("shader link: ") + log);
}

}  // namespace engine
