#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/store/RunPath.h"

// Keeps the best run of each level and vehicle. From the level's start it samples the selected
// vehicle's pose a few times a second and notes when each checkpoint is passed (the controller's
// cp_count going up); when the level-complete panel shows, it offers the run to
// the player's best runs (kept only when faster), writes the time in tenths on the panel's time
// line and the best time, and "New best!" when it is one, on its best line (or, on a panel without
// one, after the time). While a best run exists and the "Ghost" setting is not 0, a
// translucent copy of the vehicle's meshes (no colliders, no shadows) drives that run alongside.
class BestRunRecorder : public engine::Component {
 public:
  static constexpr float kSampleInterval = 0.25f;
  static constexpr float kGhostAlpha = 0.35f;

  static void Describe(engine::TypeBuilder<BestRunRecorder>& t);
  void Start() override;
  void Update() override;

  bool newBest() const { return newBest_; }
  // The run has ended on the level-complete panel and been offered to the best runs.
  bool finished() const { return finished_; }
  // Its time and best lines are on the level-complete panel.
  bool annotated() const { return annotated_; }
  engine::GameObject* ghost() const { return ghost_.Get(); }
  const engine::RunPath& recorded() const { return recorded_; }
  // Seconds into this run at which each checkpoint so far was passed.
  const std::vector<float>& checkpointTimes() const { return checkpointTimes_; }
  // The best run of this level and vehicle as it was when this run started.
  const engine::BestRun* previousBest() const { return previous_ ? &*previous_ : nullptr; }

 private:
  void Sample(engine::GameObject& vehicle, float seconds);
  void NoteCheckpoints(float seconds);
  void MakeGhost(engine::GameObject& vehicle);
  void MoveGhost(float seconds);
  void Finish(engine::GameObject* vehicle, float seconds);
  void AnnotatePanel();

  int level_ = 0;
  int vehicleNumber_ = 0;
  double startedAt_ = 0;
  double pausedFor_ = 0;  // game time spent paused since the start
  engine::RunPath recorded_;
  std::vector<float> checkpointTimes_;
  std::optional<engine::RunSample> last_;  // the pose at the last frame, lastSeconds_ into the run
  float lastSeconds_ = 0;
  std::optional<engine::BestRun> previous_;  // the best before this run
  engine::ObjectRef ghost_;
  bool finished_ = false;
  bool annotated_ = false;
  bool newBest_ = false;
  float time_ = 0;
};
