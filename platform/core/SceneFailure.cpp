/*
 * Holds at most one scene failure per engine: both report functions end in RecordSceneLoadFailure,
 * which fills the slot only while it is empty, and both take functions empty it through
 * TakeSceneFailureReport.
 */
#include "platform/core/SceneFailure.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct PendingFailure {
  std::optional<SceneFailureReport> first;
};

}  // namespace

void ReportSceneFailure(std::string_view message) {
  Debug::LogError(message);
  RecordSceneFailure(message);
}

void RecordSceneFailure(std::string_view message) { RecordSceneLoadFailure({}, message); }

void RecordSceneLoadFailure(std::string_view scene, std::string_view message) {
  auto& pending = Engine::CurrentPart<PendingFailure>();
  if (!pending.first) pending.first = SceneFailureReport{std::string(message), std::string(scene)};
}

std::optional<SceneFailureReport> TakeSceneFailureReport() {
  auto& pending = Engine::CurrentPart<PendingFailure>();
  std::optional<SceneFailureReport> taken = std::move(pending.first);
  // Moving out of an optional leaves it engaged, so without this reset the next take would return
  // a moved-from report and new failures would be dropped.
  pending.first.reset();
  return taken;
}

std::optional<std::string> TakeSceneFailure() {
  if (auto report = TakeSceneFailureReport()) return std::move(report->message);
  return std::nullopt;
}

}  // namespace engine
