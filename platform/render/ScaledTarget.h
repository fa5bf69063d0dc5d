#pragma once
#include <GLES3/gl3.h>

namespace engine {

// A framebuffer of its own (colour and depth) that the world is drawn into at a reduced size, then
// scaled up with bilinear filtering into a part of another framebuffer. GL ES 3.0 (and WebGL 2):
// renderbuffers and glBlitFramebuffer. Make, use and drop it with its context current.
class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget();
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  // Binds it at width x height (made or remade when the size changes) with its viewport set;
  // false when GL cannot make it (then nothing is bound and the caller draws at full size).
  bool Bind(int width, int height);
  // Scales what it holds into the rectangle (x, y, width, height) of `framebuffer`, and binds that.
  void BlitTo(GLuint framebuffer, int x, int y, int width, int height) const;

 private:
  void Release();
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
