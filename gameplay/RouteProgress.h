#pragma once
#include <algorithm>
#include <vector>

#include "gameplay/RouteGoal.h"
#include "gameplay/RouteLine.h"

class GameManager;

// How far along the level's route (its LevelRoute) the player's vehicle has come, for the HUD's
// arrow and for putting a stuck vehicle back. The vehicle is read at its nearest point on the
// route within the leg it is on, from the last checkpoint passed to the next goal (a checkpoint,
// then the finish zone), and within a few metres of where it was read last, so a route that
// comes back near itself is never read at its later pass and a missed checkpoint is never
// skipped.
class RouteProgress {
 public:
  // Reads the vehicle's place; false (and nothing read) when no level is active, the level has
  // no route of two waypoints or more, or no goal is left.
  bool Update(const GameManager& controller, engine::Vector3 vehicle);

  const RouteLine& line() const { return line_; }
  engine::GameObject* goal() const { return goal_; }
  float along() const { return along_; }          // the vehicle's nearest point on the route
  float goalAlong() const { return goalAlong_; }  // where the next goal lies along it
  float legStart() const { return legStart_; }    // where the last checkpoint passed lies (0: the start)
  // The farthest along the route a vehicle may be put back to: the next goal, and on the last leg
  // no farther than where the finish zone begins, which can lie before the chain's last gate.
  float clearAlong() const { return index_ + 1 >= gateCount_ ? std::min(goalAlong_, finishEntry_) : goalAlong_; }
  // Forget where the vehicle was, so the next read looks over the whole leg (after it was moved).
  void Forget() { placed_ = false; }

 private:
  void Measure(engine::GameObject& level);

  RouteGoal route_;
  const engine::GameObject* measured_ = nullptr;  // the level root that line_ and gates_ belong to
  RouteLine line_;
  std::vector<float> gates_;  // along the route, each checkpoint of the chain in order
  float finishAlong_ = 0;
  float finishEntry_ = 0;  // where the finish zone begins along the route
  size_t index_ = 0, gateCount_ = 0;  // the leg's goal in the chain (gateCount_: the finish zone itself)
  engine::GameObject* goal_ = nullptr;
  float along_ = 0, goalAlong_ = 0, legStart_ = 0;
  const engine::GameObject* leg_ = nullptr;  // the goal the last read was made towards
  bool placed_ = false;
};
