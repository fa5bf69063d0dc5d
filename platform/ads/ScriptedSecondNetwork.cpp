/*
 * Keeps a text log of calls for tests to read; a show while not ready is logged but leaves the
 * show count unchanged.
 */
#include "platform/ads/ScriptedSecondNetwork.h"

namespace engine::ads {

void ScriptedSecondNetwork::Initialize(std::string_view gameId) {
  initialized_ = true;
  gameId_ = std::string(gameId);
  calls_.push_back("initialize " + gameId_);
}

void ScriptedSecondNetwork::Show() {
  if (!ready_) {
    calls_.push_back("show ignored: not ready");
    return;
  }
  ++shows_;
  calls_.push_back("show");
  if (showUsesUp_) ready_ = false;
}

}  // namespace engine::ads
