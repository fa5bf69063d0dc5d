#pragma once
#include <array>

#include <glm/glm.hpp>

namespace engine {

// What one frame sees: the camera's matrices, its frustum and the lighting.
struct FrameView {
  glm::mat4 viewProjection{1};
  glm::vec3 eye{0};
  std::array<glm::vec4, 6> planes{};  // inside where dot(plane, (p, 1)) >= 0
  glm::vec3 skyTop{0}, skyHorizon{0}, toSun{0, 1, 0}, sunColour{1}, skyAmbient{0.5f}, groundAmbient{0.3f};
  glm::vec3 fogColour{0};
  glm::vec2 fogRange{1e9f, 2e9f};
  float pixelsPerRadian = 1;  // of the target drawn into, up and down
  bool sunShadows = true;

  bool SphereVisible(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
  bool BoxVisible(glm::vec3 lo, glm::vec3 hi) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
      if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
  }
};

}  // namespace engine
