/*
 * Renders into an offscreen colour and depth framebuffer and stretches the result over a rectangle
 * of another one. Bind builds the shader once and the framebuffer at each new size, then leaves it
 * bound for the world to be drawn; DrawInto samples that colour texture with a single triangle.
 * DrawInto needs an earlier successful Bind, and both change GL state that they do not restore.
 */
#include "platform/render/ScaledTarget.h"

#include "platform/render/GlProgram.h"

namespace engine {
namespace {

// Needs no vertex buffer: the ids 0, 1 and 2 give corners (-1, -1), (3, -1) and (-1, 3), a
// triangle that covers the whole clip square. Its uv runs from 0 to 2, so the visible part maps to
// 0 to 1.
const char* kVertex = R"(#version 300 es
out highp vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// highp: a 2400-pixel-wide image needs finer steps than half floats give.
const char* kFragment = R"(#version 300 es
precision highp float;
in highp vec2 vUv;
uniform sampler2D image;
out vec4 fragColour;
void main() { fragColour = vec4(texture(image, vUv).rgb, 1.0); }
)";

}  // namespace

ScaledTarget::~ScaledTarget() {
  Release();
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Zeroing the names and size makes the next Bind build anew and a second Release do nothing.
void ScaledTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteTextures(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

bool ScaledTarget::Bind(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (!program_) {
    Result<GLuint> program = BuildGlProgram(kVertex, kFragment);
    if (!program) return false;
    program_ = *program;
    glGenVertexArrays(1, &vao_);
  }
  // glTexStorage2D fixes a texture's size for good, so a new size needs new objects.
  if (!framebuffer_ || width != width_ || height != height_) {
    Release();
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Release();
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  return true;
}

void ScaledTarget::DrawInto(GLuint framebuffer, int x, int y, int width, int height, bool whole) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // Only for a full cover: invalidating applies to the whole framebuffer, so with a smaller
  // rectangle the pixels around it would be lost too.
  if (whole) {
    // A window's own framebuffer names its buffers apart from a framebuffer object's.
    static const GLenum kWindow[] = {GL_COLOR, GL_DEPTH, GL_STENCIL};
    static const GLenum kObject[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 3, framebuffer == 0 ? kWindow : kObject);
  }
  glViewport(x, y, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "image"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
