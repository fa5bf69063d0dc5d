/*
 * Gathers 2D triangles on the CPU and sends each run that shares a texture to GL as one buffer
 * upload and one draw call. Init has to succeed first, with a GL context current; a frame is then
 * Begin, a series of Triangles or Quad calls, and a closing Flush, without which the next Begin
 * drops the last run. Both programs share one vertex shader and one vertex layout, and Flush picks
 * between them by the run's texture.
 */
#include "platform/render/UiBatch.h"

#include <cmath>
#include <cstddef>

#include "platform/render/GlProgram.h"

namespace engine {
namespace {

// Pixels run down from the top and clip space runs up, so y is flipped: in a 1280 by 720 viewport,
// (320, 180) becomes (-0.5, 0.5).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 viewport;
out vec2 vUv;
out vec4 vColour;
void main() {
  vUv = uv;
  vColour = colour;
  gl_Position = vec4(position.x / viewport.x * 2.0 - 1.0, 1.0 - position.y / viewport.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D image;
out vec4 fragColour;
void main() { fragColour = texture(image, vUv) * vColour; }
)";

// Untextured fills (most of the HUD's pixels) skip the texel read: a software rasteriser pays
// for each one.
const char* kFillFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; }
)";

}  // namespace

// Clamps before scaling, as a larger value would not fit the cast to eight bits; 0.5 gives 127.5,
// which rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

UiBatch::~UiBatch() {
  if (program_) glDeleteProgram(program_);
  if (fillProgram_) glDeleteProgram(fillProgram_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
}

Status UiBatch::Init() {
  Result<GLuint> program = BuildGlProgram(kVertex, kFragment);
  if (!program) return Fail(program.error());
  program_ = *program;
  Result<GLuint> fill = BuildGlProgram(kVertex, kFillFragment);
  if (!fill) return Fail(fill.error());
  fillProgram_ = *fill;
  viewportLocation_ = glGetUniformLocation(program_, "viewport");
  fillViewportLocation_ = glGetUniformLocation(fillProgram_, "viewport");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the attribute pointers and their buffer, but not the GL_ARRAY_BUFFER
  // binding itself, so Flush binds vbo_ again to upload.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return {};
}

void UiBatch::Begin(int width, int height) {
  drawCalls_ = 0;
  pending_.clear();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that coverage adds up: 0.5 over 0.5 leaves 0.75 in the target, where
  // GL_SRC_ALPHA would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, so each one needs the viewport; using_ must then name the
  // program left bound, or Flush would skip a needed switch.
  glUseProgram(fillProgram_);
  glUniform2f(fillViewportLocation_, float(width), float(height));
  glUseProgram(program_);
  glUniform2f(viewportLocation_, float(width), float(height));
  using_ = program_;
  glActiveTexture(GL_TEXTURE0);
}

void UiBatch::Triangles(GLuint texture, const UiVertex* vertices, std::size_t count) {
  if (!texture) texture = white_;
  // Flush draws with current_, so it must run before the texture changes. Textures A, B, A take
  // three draws, which keeps the painting order.
  if (texture != current_ && !pending_.empty()) Flush();
  current_ = texture;
  pending_.insert(pending_.end(), vertices, vertices + count);
}

void UiBatch::Quad(GLuint texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                   Color c) {
  const std::uint8_t r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b), a = ToByte(c.a);
  const UiVertex v[6] = {{x, y, u0, v0, r, g, b, a},         {x + w, y, u1, v0, r, g, b, a},
                         {x + w, y + h, u1, v1, r, g, b, a}, {x, y, u0, v0, r, g, b, a},
                         {x + w, y + h, u1, v1, r, g, b, a}, {x, y + h, u0, v1, r, g, b, a}};
  Triangles(texture, v, 6);
}

void UiBatch::Flush() {
  if (pending_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Fresh storage for each run lets GL keep the old data for draws still in progress.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending_.size() * sizeof(UiVertex)), pending_.data(),
               GL_STREAM_DRAW);
  const GLuint program = current_ == white_ ? fillProgram_ : program_;
  if (program != using_) {
    glUseProgram(program);
    using_ = program;
  }
  glBindTexture(GL_TEXTURE_2D, current_);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(pending_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  pending_.clear();
}

}  // namespace engine
