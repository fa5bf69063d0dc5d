#pragma once
#include <optional>
#include <string>

#include "gameplay/RouteLine.h"
#include "platform/core/TypeBuilder.h"

class LevelRoute;

// A driver for tests and tools, like the keyboard: it drives the level's selected vehicle along
// the level's LevelRoute (through the active checkpoints to the finish zone) and watches for
// the level's two ends. It is added only by the --autopilot option, never by the shipped
// game's scenes, and it drives through the vehicle's own command, not the player's input.
class Autopilot : public engine::Component {
 public:
  enum class Outcome { Complete, GameOver, NoRoute };

  // Metres to the right of the route's line that it keeps to (negative: to the left), so that a
  // second run can drive beside the first one's line.
  float lineOffset = 0;

  static void Describe(engine::TypeBuilder<Autopilot>& t);
  void Start() override;
  void Update() override;

  // Set once the level has ended (or could not be driven).
  const std::optional<Outcome>& outcome() const { return outcome_; }
  // "autopilot: level 1, vehicle 1, complete at 21.35 s of game time"
  const std::string& report() const { return report_; }

 private:
  void Finish(Outcome outcome, const std::string& what);
  bool WatchTheEnds();
  void Drive();

  std::optional<Outcome> outcome_;
  std::string report_;
  int level_ = 1;
  int vehicleNumber_ = 1;
  size_t segment_ = 0;  // the route segment the vehicle is on: waypoint segment_ to segment_ + 1
  float slowFor_ = 0;   // seconds the vehicle has crawled while asked to go
  float reverseFor_ = 0;
  const LevelRoute* measured_ = nullptr;  // the route line_ was built from
  RouteLine line_;
  float along_ = 0;  // where the vehicle was last read along line_
};
