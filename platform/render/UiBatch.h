#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace engine {

struct UiVertex {
  float x, y;  // output pixels, origin top left
  float u, v;
  std::uint8_t r, g, b, a;
};

// Flat 2D drawing in output pixels, batched: triangles that use the same texture in a row
// go to GL in one draw call. Untextured fills (texture 0, a white texel) are drawn by a program
// that reads no texture. Blending matches straight alpha ("over").
class UiBatch {
 public:
  UiBatch() = default;
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  Status Init();
  void Begin(int width, int height);
  // Texture 0 is the white texel.
  void Triangles(GLuint texture, const UiVertex* vertices, std::size_t count);
  void Quad(GLuint texture, float x, float y, float w, float h, float u0, float v0, float u1, float v1,
            Color c);
  void Flush();
  int drawCalls() const { return drawCalls_; }

 private:
  GLuint program_ = 0, fillProgram_ = 0, vbo_ = 0, vao_ = 0, white_ = 0;
  GLint viewportLocation_ = -1, fillViewportLocation_ = -1;
  GLuint using_ = 0;  // the program in use since Begin
  GLuint current_ = 0;
  std::vector<UiVertex> pending_;
  int drawCalls_ = 0;
};

std::uint8_t ToByte(float v);

}  // namespace engine
