/*
 * Registers the camera's scene fields and finds the drawing camera by asking WorldScan, so no main
 * camera pointer is stored here that could go stale when cameras are switched.
 */
#include "platform/render/Camera.h"

#include "platform/render/WorldScan.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("depth", &Camera::depth)
      .Field("clearMode", &Camera::clearMode)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("skyTopColor", &Camera::skyTopColor)
      .Field("skyHorizonColor", &Camera::skyHorizonColor);
}

Camera* Camera::Main() { return WorldScan::Collect().mainCamera(); }

}  // namespace engine
