/*
 * Turns a level's scenery into simple cylinders for the driving camera. Update waits for the
 * controller, the camera and a level root, then gathers the drawn parts under that root into one
 * list. The root is remembered, so the walk over the vertices is not repeated each frame.
 */
#include "gameplay/CameraClearOfProps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/DrivingCamera.h"

namespace {

// The upright cylinder round one drawn part: its mesh's reach from the part's axis and its height.
void AddCylinder(const engine::MeshRenderer& part, std::vector<engine::DrivingCamera::Obstacle>& out) {
  const auto& mesh = part.mesh();
  if (!mesh || mesh->vertices.empty()) return;
  float reach = 0, low = mesh->vertices.front().position.y, high = low;
  for (const engine::MeshVertex& v : mesh->vertices) {
    // Measured from the part's own vertical axis, so a mesh modelled off its pivot gets a wider
    // cylinder.
    reach = std::max(reach, std::hypot(v.position.x, v.position.z));
    low = std::min(low, v.position.y);
    high = std::max(high, v.position.y);
  }
  const engine::Transform& t = part.transform();
  const engine::Vector3 at = t.position(), scale = t.lossyScale();
  // One radius has to cover both horizontal axes, hence the larger scale. Reach 2, heights 0 to 4,
  // scale (1, 3, 1.5) and a part at height 10 give radius 3, from 10 to 22.
  out.push_back({at.x, at.z, reach * std::max(std::fabs(scale.x), std::fabs(scale.z)), at.y + low * scale.y,
                 at.y + high * scale.y});
}

void AddParts(const engine::GameObject& object, std::vector<engine::DrivingCamera::Obstacle>& out) {
  if (const auto* part = object.GetComponent<engine::MeshRenderer>()) AddCylinder(*part, out);
  for (const engine::GameObject* child : object.children()) AddParts(*child, out);
}

}  // namespace

void CameraClearOfProps::Describe(engine::TypeBuilder<CameraClearOfProps>&) {}

void CameraClearOfProps::Update() {
  const GameManager* controller = GameManager::instance.Get();
  auto* camera = GetComponent<engine::DrivingCamera>();
  if (!controller || !camera) return;
  route_.Next(*controller);
  const engine::GameObject* level = route_.level();
  if (!level || level == measured_) return;
  measured_ = level;
  std::vector<engine::DrivingCamera::Obstacle> obstacles;
  for (const engine::GameObject* group : level->children())
    if (group->name == "Props") AddParts(*group, obstacles);
  camera->SetObstacles(std::move(obstacles));
}
