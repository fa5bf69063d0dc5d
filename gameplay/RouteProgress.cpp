#include "gameplay/RouteProgress.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "gameplay/LevelRoute.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PrimitiveColliders.h"

namespace {

constexpr float kBehindLeg = 30;    // metres before the last checkpoint passed still read as this leg
constexpr float kPastGoal = 25;     // metres past the next goal a vehicle that missed it may be read at
constexpr float kFrameReach = 30;   // metres along the route a read may move from the last one

}  // namespace

void RouteProgress::Measure(engine::GameObject& level) {
  measured_ = &level;
  gates_.clear();
  placed_ = false;
  const auto* route = level.GetComponent<LevelRoute>();
  std::vector<engine::Vector3> points;
  if (route)
    for (size_t i = 0; i < route->waypoints.size(); ++i) points.push_back(route->WorldWaypoint(i));
  line_ = RouteLine(std::move(points));
  if (line_.empty()) return;
  float from = 0;
  if (engine::GameObject* chain = route_.chain())
    for (engine::GameObject* gate : chain->children()) {
      from = line_.Locate(gate->transform().position(), from);
      gates_.push_back(from);
    }
  engine::GameObject* finish = route_.finish();
  // Looked for from the gate before the chain's last: the finish zone can lie just short of that
  // last gate, the finish gate.
  const float lastLeg = gates_.size() >= 2 ? gates_[gates_.size() - 2] : 0;
  finishAlong_ = finish ? line_.Locate(finish->transform().position(), lastLeg) : line_.length();
  // The finish zone reaches back along the road by half its box's depth.
  const auto* box = finish ? finish->GetComponent<engine::BoxCollider>() : nullptr;
  finishEntry_ = box ? std::max(0.0f, finishAlong_ - box->size.z * finish->transform().lossyScale().z / 2) : finishAlong_;
}

bool RouteProgress::Update(const GameManager& controller, engine::Vector3 vehicle) {
  goal_ = route_.Next(controller);
  engine::GameObject* level = route_.level();
  if (!goal_ || !level) return false;
  if (level != measured_) Measure(*level);
  if (line_.empty()) return false;

  // The leg: from the checkpoint before the goal to the goal.
  size_t index = gates_.size();
  if (const engine::GameObject* chain = route_.chain(); chain && goal_ != route_.finish()) {
    const auto& gates = chain->children();
    index = static_cast<size_t>(std::find(gates.begin(), gates.end(), goal_) - gates.begin());
  }
  index_ = index;
  gateCount_ = gates_.size();
  if (index < gates_.size()) {
    goalAlong_ = gates_[index];
    legStart_ = index > 0 ? gates_[index - 1] : 0;
  } else {
    goalAlong_ = finishAlong_;
    legStart_ = gates_.empty() ? 0 : gates_.back();
  }
  if (leg_ != goal_) placed_ = false;  // a checkpoint passed, or a new level
  leg_ = goal_;

  float from = legStart_ - kBehindLeg, to = goalAlong_ + kPastGoal;
  if (placed_) {
    from = std::max(from, along_ - kFrameReach);
    to = std::min(to, along_ + kFrameReach);
  }
  along_ = line_.Nearest(vehicle, from, to);
  placed_ = true;
  return true;
}
