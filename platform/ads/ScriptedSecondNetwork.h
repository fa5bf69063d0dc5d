#pragma once
#include <string>
#include <vector>

#include "platform/ads/SecondAdNetwork.h"

namespace engine::ads {

// A second network for tests: ready exactly when the test says so. Records "initialize <game id>"
// and "show" (with " ignored: not ready" when it was not ready); ready-queries are not recorded.
class ScriptedSecondNetwork : public SecondAdNetwork {
 public:
  void Initialize(std::string_view gameId) override;
  bool IsReady() const override { return ready_; }
  void Show() override;

  void SetReady(bool ready) { ready_ = ready; }
  // While on, a show leaves the network not ready until SetReady(true).
  void SetShowUsesUp(bool on) { showUsesUp_ = on; }

  bool Initialized() const { return initialized_; }
  const std::string& GameId() const { return gameId_; }
  int Shows() const { return shows_; }
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  bool ready_ = false;
  bool showUsesUp_ = false;
  bool initialized_ = false;
  std::string gameId_;
  int shows_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace engine::ads
