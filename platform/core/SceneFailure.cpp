#include "platform/core/SceneFailure.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct PendingFailure {
  std::optional<std::string> first;
};

}  // namespace

void ReportSceneFailure(std::string_view message) {
  Debug::LogError(message);
  RecordSceneFailure(message);
}

void RecordSceneFailure(std::string_view message) {
  auto& pending = Engine::CurrentPart<PendingFailure>();
  if (!pending.first) pending.first = std::string(message);
}

std::optional<std::string> TakeSceneFailure() {
  auto& pending = Engine::CurrentPart<PendingFailure>();
  std::optional<std::string> taken = std::move(pending.first);
  pending.first.reset();
  return taken;
}

}  // namespace engine
