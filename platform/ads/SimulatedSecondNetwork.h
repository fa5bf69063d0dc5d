#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/ads/SecondAdNetwork.h"
#include "platform/ads/SimulatedAdsConfig.h"

namespace engine::ads {

// The second network of the simulated SDK: ready some time after initialisation (as the file's
// fill rate draws), not ready while and shortly after it shows an ad. Driven by the simulated
// SDK's Update on the main thread; it raises no events.
class SimulatedSecondNetwork : public SecondAdNetwork {
 public:
  using RecordFn = std::function<void(const std::string&)>;
  SimulatedSecondNetwork(SimulatedSecondNetworkSettings settings, std::uint32_t seed, RecordFn record);

  void Initialize(std::string_view gameId) override;
  bool IsReady() const override { return ready_; }
  void Show() override;

  // Whether its shown ad is up, and closing it early (the desktop app's close control).
  bool IsShowing() const { return showEndsAt_.has_value(); }
  bool CloseAd();
  const std::string& GameId() const { return gameId_; }

  void Update(double now);

 private:
  void Attempt();

  SimulatedSecondNetworkSettings settings_;
  std::mt19937 random_;
  RecordFn record_;
  std::string gameId_;
  double now_ = 0;
  bool ready_ = false;
  std::optional<double> nextAttemptAt_;
  std::optional<double> showEndsAt_;
};

}  // namespace engine::ads
