#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Result.h"

namespace engine::ads {

// How the simulated SDK answers one format, or one ad unit id.
struct SimulatedFormatSettings {
  double FillRate = 1.0;           // chance that a load fills, once the load sequence is used up
  double MinLatencySeconds = 0.5;  // a load is answered after a time drawn uniformly from
  double MaxLatencySeconds = 0.5;  //   [min, max]
  std::vector<std::string> FailureMessages{"No fill."};  // a failed load reports one of them
  std::vector<bool> LoadSequence;   // outcomes of the first loads of an ad unit id (true: fill)
  double PresentFailureRate = 0.0;  // chance that a show of a loaded ad fails to present
  std::string PresentFailureMessage = "The ad failed to present.";
  std::vector<bool> PresentSequence;  // outcomes of the first shows of an ad unit id (true: presents)
  std::int64_t PaidValueMicros = 0;   // value of the paid event at each impression; 0: none
  std::string Currency = "USD";
  std::string RewardType = "coins";  // what the rewarded formats pay
  double RewardAmount = 10;
};

// Settings of one ad unit id over its format's: only the keys that the file sets.
struct SimulatedSettingsPatch {
  std::optional<double> FillRate;
  std::optional<double> MinLatencySeconds;
  std::optional<double> MaxLatencySeconds;
  std::optional<std::vector<std::string>> FailureMessages;
  std::optional<std::vector<bool>> LoadSequence;
  std::optional<double> PresentFailureRate;
  std::optional<std::string> PresentFailureMessage;
  std::optional<std::vector<bool>> PresentSequence;
  std::optional<std::int64_t> PaidValueMicros;
  std::optional<std::string> Currency;
  std::optional<std::string> RewardType;
  std::optional<double> RewardAmount;

  SimulatedFormatSettings AppliedTo(SimulatedFormatSettings settings) const;
};

struct SimulatedSecondNetworkSettings {
  double ReadyAfterSeconds = 2.0;  // first fill attempt, after initialisation
  double FillRate = 1.0;           // chance that a fill attempt makes the network ready
  double RetrySeconds = 10.0;      // next fill attempt after a no-fill, and after a shown ad ends
  double ShowSeconds = 5.0;        // how long a shown ad stays up unless closed
};

struct SimulatedAdsConfig {
  std::uint32_t Seed = 1;
  int ScreenWidth = 732;  // screen units; the landscape phone the banners are placed on
  int ScreenHeight = 412;
  double InitializationSeconds = 0.1;
  double RewardCountdownSeconds = 5.0;                  // a rewarded ad pays only if closed after this long
  std::map<AdFormat, SimulatedFormatSettings> Formats;  // every format; defaults where the file is silent
  std::map<std::string, SimulatedSettingsPatch, std::less<>> AdUnits;
  SimulatedSecondNetworkSettings SecondNetwork;

  SimulatedAdsConfig();
  // The format's settings with the ad unit id's over them; the format's alone for an id the
  // file does not list.
  SimulatedFormatSettings SettingsFor(AdFormat format, std::string_view adUnitId) const;
};

// Either a config, or the failure naming the source and the reason ("assets/ads/simulated.json:
// formats.banner.fill_rate: expected a number from 0 to 1").
Result<SimulatedAdsConfig> ParseSimulatedAdsConfig(std::string_view text, std::string_view source);
Result<SimulatedAdsConfig> LoadSimulatedAdsConfig(const std::string& path);

}  // namespace engine::ads
