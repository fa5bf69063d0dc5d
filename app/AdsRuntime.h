#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Result.h"

namespace engine::ads {
class SimulatedAdsSdk;
class ScopedSdk;
class ScopedSecondNetwork;
}  // namespace engine::ads

// The app's ads SDK: the simulated SDK and its second network, read from the assets' settings
// file and installed for as long as this lives. Its SdkClock subsystem advances the SDK at the
// start of every frame on the engine's real clock (the fixed clock in headless runs); attached
// to the engine, it writes each new line of the SDK's record to the debug log as "ads sdk: ...".
//
// Make it before the engine it is attached to, so that it outlives the ad units' SDK objects.
class AdsRuntime {
 public:
  // Loads assets/ads/simulated.json from the assets folder; fails with the file and the reason.
  static engine::Result<std::unique_ptr<AdsRuntime>> Load();
  ~AdsRuntime();
  AdsRuntime(const AdsRuntime&) = delete;
  AdsRuntime& operator=(const AdsRuntime&) = delete;

  // The "ads sdk" subsystem of `engine`, for the engine's set-up.
  engine::Subsystem SdkClock(engine::Engine& engine);
  void AttachTo(engine::Engine& engine);
  // Headless runs: a shown advert closes itself after this long, as a player who watched it would.
  void SetAutoClose(std::optional<double> seconds);

  engine::ads::SimulatedAdsSdk& sdk() { return *sdk_; }

 private:
  explicit AdsRuntime(std::shared_ptr<engine::ads::SimulatedAdsSdk> sdk);
  void LogNewRecordLines();

  std::shared_ptr<engine::ads::SimulatedAdsSdk> sdk_;
  std::unique_ptr<engine::ads::ScopedSdk> scopedSdk_;
  std::unique_ptr<engine::ads::ScopedSecondNetwork> scopedNetwork_;
  size_t recordLogged_ = 0;
};

// Seconds after which headless runs close a shown advert: past the simulated reward countdown.
inline constexpr double kHeadlessAutoCloseSeconds = 6.0;

// Writes each line of `text` to the debug log, prefixed with `prefix`.
void LogLines(const std::string& prefix, const std::string& text);
