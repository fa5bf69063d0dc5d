#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace engine {

// A framebuffer of its own (a colour texture and a depth buffer) that the world is drawn into at
// a reduced size, then drawn scaled up with bilinear filtering into a part of another framebuffer
// by one full-screen triangle (cheaper on llvmpipe than a scaling glBlitFramebuffer). GL ES 3.0
// (WebGL 2) only. Make, use and drop it with its context current.
class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget();
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  // Binds it at width x height (made or remade when the size changes) with its viewport set;
  // false when GL cannot make it (then nothing is bound and the caller draws at full size).
  bool Bind(int width, int height);
  // Draws what it holds scaled into the rectangle (x, y, width, height) of `framebuffer`, and
  // leaves that bound with the rectangle as its viewport. `whole`: the rectangle is all of the
  // framebuffer, whose old colour, depth and stencil are then let go before it is drawn over.
  void DrawInto(GLuint framebuffer, int x, int y, int width, int height, bool whole);

 private:
  void Release();
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  GLuint program_ = 0, vao_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
