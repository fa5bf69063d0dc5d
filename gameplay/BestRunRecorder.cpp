#include "gameplay/BestRunRecorder.h"

#include "gameplay/GameManager.h"
#include "menu/RunState.h"
#include "menu/RunTimeText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Graphics.h"

namespace {

constexpr const char* kTimeLine = "Card/TimeTaken";
constexpr const char* kBestLine = "Card/BestTime";  // where the panel has it; else the time line says it

void CollectMeshes(engine::GameObject& object, std::vector<engine::MeshRenderer*>& out) {
  if (!object.activeSelf()) return;
  for (auto* mesh : object.GetComponents<engine::MeshRenderer>()) out.push_back(mesh);
  for (auto* child : object.children()) CollectMeshes(*child, out);
}

engine::GameObject* SelectedVehicle() {
  GameManager* controller = GameManager::instance.Get();
  return controller ? controller->selectedVehicle.Get() : nullptr;
}

}  // namespace

void BestRunRecorder::Describe(engine::TypeBuilder<BestRunRecorder>&) {}

void BestRunRecorder::Start() {
  const RunState& run = RunState::Current();
  level_ = run.level;
  vehicleNumber_ = run.vehicle;
  startedAt_ = engine::Time::time();
  recorded_.interval = kSampleInterval;
  if (const engine::BestRun* best = engine::PlayerBestRuns().Find(level_, vehicleNumber_)) previous_ = *best;
  engine::GameObject* vehicle = SelectedVehicle();
  if (!vehicle) return;
  last_ = {vehicle->transform().position(), vehicle->transform().rotation()};
  lastSeconds_ = 0;
  recorded_.samples.push_back(*last_);
  if (previous_ && run.ghost) MakeGhost(*vehicle);
}

void BestRunRecorder::Update() {
  if (finished_) {
    if (!annotated_) AnnotatePanel();
    return;
  }
  GameManager* controller = GameManager::instance.Get();
  // The run's clock stops while the level is paused, as the HUD's countdown does: a pause
  // never makes a run slower, and the ghost waits with the vehicle.
  if (controller && controller->pausePanel && controller->pausePanel->activeInHierarchy())
    pausedFor_ += engine::Time::deltaTime();
  const float seconds = static_cast<float>(engine::Time::time() - startedAt_ - pausedFor_);
  engine::GameObject* vehicle = SelectedVehicle();
  if (controller && controller->levelCompletePanel && controller->levelCompletePanel->activeInHierarchy()) {
    Finish(vehicle, seconds);
    return;
  }
  NoteCheckpoints(seconds);
  if (vehicle) Sample(*vehicle, seconds);
  MoveGhost(seconds);
}

// A checkpoint counts as passed in the frame its trigger moved the count on. The last one ends
// the level without moving it: the run's time is that one's.
void BestRunRecorder::NoteCheckpoints(float seconds) {
  GameManager* controller = GameManager::instance.Get();
  if (!controller) return;
  while (static_cast<int>(checkpointTimes_.size()) < controller->cp_count)
    checkpointTimes_.push_back(seconds);
}

// Frames rarely fall on a sample's time: each sample is the pose interpolated between the
// frames either side of it.
void BestRunRecorder::Sample(engine::GameObject& vehicle, float seconds) {
  const engine::RunSample now{vehicle.transform().position(), vehicle.transform().rotation()};
  if (!last_) last_ = now;
  for (float due = kSampleInterval * static_cast<float>(recorded_.samples.size()); due <= seconds;
       due = kSampleInterval * static_cast<float>(recorded_.samples.size())) {
    const float span = seconds - lastSeconds_;
    const float t = span > 0 ? (due - lastSeconds_) / span : 1.0f;
    recorded_.samples.push_back({last_->position + (now.position - last_->position) * t,
                                 engine::Slerp(last_->rotation, now.rotation, t)});
  }
  last_ = now;
  lastSeconds_ = seconds;
}

// The ghost is the vehicle's meshes only, each placed as it sits on the vehicle now.
void BestRunRecorder::MakeGhost(engine::GameObject& vehicle) {
  std::vector<engine::MeshRenderer*> meshes;
  CollectMeshes(vehicle, meshes);
  engine::GameObject* ghost = engine::GameObject::Create("Ghost");
  const engine::Quaternion toVehicle = vehicle.transform().rotation().Inverse();
  for (const engine::MeshRenderer* source : meshes) {
    const engine::GameObject& part = source->gameObject();
    engine::GameObject* copy = engine::GameObject::Create(part.name, ghost);
    copy->transform().SetLocalPosition(
        vehicle.transform().InverseTransformPoint(part.transform().position()));
    copy->transform().SetLocalRotation(toVehicle * part.transform().rotation());
    copy->transform().SetLocalScale(part.transform().localScale());
    auto* mesh = copy->AddComponent<engine::MeshRenderer>();
    mesh->shape = source->shape;
    mesh->size = source->size;
    mesh->radius = source->radius;
    mesh->height = source->height;
    mesh->tubeRadius = source->tubeRadius;
    mesh->segments = source->segments;
    mesh->model = source->model;
    mesh->color = source->color;
    mesh->color.a = kGhostAlpha;
    mesh->vertexColors = source->vertexColors;
    mesh->unlit = source->unlit;
    mesh->texture = source->texture;
    mesh->textureScale = source->textureScale;
    mesh->transparent = true;
    mesh->castShadows = false;
    // The vehicle's built mesh is shared as it is; without one, the fields build it again.
    if (source->mesh())
      mesh->SetMesh(source->mesh());
    else
      mesh->Rebuild();
  }
  ghost_ = ghost;
  MoveGhost(0);
}

void BestRunRecorder::MoveGhost(float seconds) {
  engine::GameObject* ghost = ghost_.Get();
  if (!ghost || !previous_) return;
  if (auto pose = previous_->path.At(seconds)) {
    ghost->transform().SetPosition(pose->position);
    ghost->transform().SetRotation(pose->rotation);
  }
}

void BestRunRecorder::Finish(engine::GameObject* vehicle, float seconds) {
  finished_ = true;
  time_ = seconds;
  if (vehicle) Sample(*vehicle, seconds);
  newBest_ = engine::PlayerBestRuns().Offer(level_, vehicleNumber_, {seconds, recorded_, checkpointTimes_});
  if (engine::GameObject* ghost = ghost_.Get()) ghost->SetActive(false);
}

// The panel's own summary writes its time line in the frame the panel shows, the frame this
// run finished in; the best time is added to that line from the next frame on.
void BestRunRecorder::AnnotatePanel() {
  GameManager* controller = GameManager::instance.Get();
  engine::GameObject* panel = controller ? controller->levelCompletePanel.Get() : nullptr;
  engine::GameObject* line = panel ? panel->FindChild(kTimeLine) : nullptr;
  auto* text = line ? line->GetComponent<engine::Text>() : nullptr;
  if (!text) {
    annotated_ = true;
    return;
  }
  if (text->text.rfind("Time:", 0) != 0) return;
  const float best = newBest_ || !previous_ ? time_ : previous_->time;
  const std::string bestText = "Best: " + RunTimeText(best) + (newBest_ ? "   New best!" : "");
  engine::GameObject* bestLine = panel->FindChild(kBestLine);
  auto* bestLineText = bestLine ? bestLine->GetComponent<engine::Text>() : nullptr;
  text->text = "Time: " + RunTimeText(time_) + (bestLineText ? "" : "   " + bestText);
  if (bestLineText) bestLineText->text = bestText;
  annotated_ = true;
}
