/*
 * Builds a SimulatedAdsConfig from JSON text and answers which settings apply to a given format
 * and ad unit id. LoadSimulatedAdsConfig reads the file and passes its text to
 * ParseSimulatedAdsConfig, which parses the JSON and lets a Reader copy it into a config that
 * already holds the defaults. The Reader's checks return false at the first problem and leave its
 * path and reason in the shared error string. Format sections are merged over the defaults while
 * reading, but ad unit sections are kept as patches and merged on each SettingsFor call.
 */
#include "platform/ads/SimulatedAdsConfig.h"

#include <array>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::ads {
namespace {

using nlohmann::json;

// Drives both the default entries made by the constructor and the sections read under "formats". A
// format left out here would get no default entry, and its section would pass the key check yet
// never be applied.
constexpr std::array kFormats = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::RewardedInterstitial, AdFormat::AppOpen};

// The first problem found while reading the file; reading stops at it.
struct Reader {
  // Empty until a check fails.
  std::string error;

  // Always returns false, so a check can record its reason and stop in one statement. A message
  // that is already set is kept. With path "seed" the text becomes "seed: expected ...", and an
  // empty path adds no prefix.
  bool Fail(const std::string& path, const std::string& reason) {
    if (error.empty()) error = (path.empty() ? "" : path + ": ") + reason;
    return false;
  }

  // Refuses keys outside the list, so a misspelt setting is reported rather than silently left at
  // its default. Missing keys pass, because every setting is optional.
  bool Object(const json& value, const std::string& path, std::initializer_list<std::string_view> keys) {
    if (!value.is_object()) return Fail(path.empty() ? "the top level" : path, "expected an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
      bool known = false;
      for (auto key : keys) known = known || it.key() == key;
      if (!known) return Fail(path.empty() ? "the top level" : path, "unknown key \"" + it.key() + "\"");
    }
    return true;
  }

  // Both bounds are inclusive. `out` is written only on success, so a caller can pass a field
  // holding a default and keep it on failure.
  bool Number(const json& value, const std::string& path, double min, double max, double& out) {
    if (!value.is_number() || value.get<double>() < min || value.get<double>() > max) {
      std::ostringstream reason;
      // The largest double stands for "no upper limit", and printing it in the message would help
      // nobody.
      if (max == std::numeric_limits<double>::max())
        reason << "expected a number of at least " << min;
      else
        reason << "expected a number from " << min << " to " << max;
      return Fail(path, reason.str());
    }
    out = value.get<double>();
    return true;
  }

  bool Text(const json& value, const std::string& path, std::string& out) {
    if (!value.is_string()) return Fail(path, "expected a string");
    out = value.get<std::string>();
    return true;
  }

  // An empty list is refused because a failed load picks one of these messages by index and needs
  // at least one.
  bool Texts(const json& value, const std::string& path, std::vector<std::string>& out) {
    if (!value.is_array() || value.empty()) return Fail(path, "expected a non-empty list of strings");
    out.clear();
    for (const auto& item : value) {
      if (!item.is_string()) return Fail(path, "expected a non-empty list of strings");
      out.push_back(item.get<std::string>());
    }
    return true;
  }

  // A list of outcomes: `yes` or "fail" for each entry.
  bool Sequence(const json& value, const std::string& path, std::string_view yes, std::vector<bool>& out) {
    std::string reason = "expected a list of \"" + std::string(yes) + "\" and \"fail\"";
    if (!value.is_array()) return Fail(path, reason);
    // An empty list is accepted: no outcome is scripted, and the rate decides from the first
    // attempt on.
    out.clear();
    for (const auto& item : value) {
      if (!item.is_string() || (item != yes && item != "fail")) return Fail(path, reason);
      // With `yes` as "fill", the list ["fill", "fail"] becomes {true, false}.
      out.push_back(item == yes);
    }
    return true;
  }

  // Sets only the fields whose keys are present, leaving the others empty so that AppliedTo keeps
  // the underlying value. After a failure the patch may be half filled; Config returns before
  // using it.
  bool Patch(const json& value, const std::string& path, SimulatedSettingsPatch& patch) {
    if (!Object(value, path,
                {"fill_rate", "load_latency_seconds", "failure_messages", "load_sequence",
                 "present_failure_rate", "present_failure_message", "present_sequence", "paid_value_micros",
                 "currency", "reward_type", "reward_amount"}))
      return false;
    constexpr double kBig = std::numeric_limits<double>::max();
    double number = 0;
    if (value.contains("fill_rate")) {
      if (!Number(value["fill_rate"], path + ".fill_rate", 0, 1, number)) return false;
      patch.FillRate = number;
    }
    if (value.contains("load_latency_seconds")) {
      const json& latency = value["load_latency_seconds"];
      std::string at = path + ".load_latency_seconds";
      std::string reason = "expected seconds, or [min, max] with 0 <= min <= max";
      double min = 0, max = 0;
      // A plain number is a fixed latency: 1.5 gives min and max of 1.5, while [0.5, 2] gives a
      // range.
      if (latency.is_array() && latency.size() == 2 && latency[0].is_number() && latency[1].is_number()) {
        min = latency[0].get<double>();
        max = latency[1].get<double>();
      } else if (latency.is_number()) {
        min = max = latency.get<double>();
      } else {
        return Fail(at, reason);
      }
      // These two tests are enough: with min at least 0 and max at least min, max cannot be
      // negative either.
      if (min < 0 || max < min) return Fail(at, reason);
      // Both ends are set together, so a patch never combines its own minimum with the maximum of
      // the settings beneath it.
      patch.MinLatencySeconds = min;
      patch.MaxLatencySeconds = max;
    }
    if (value.contains("failure_messages")) {
      std::vector<std::string> messages;
      if (!Texts(value["failure_messages"], path + ".failure_messages", messages)) return false;
      patch.FailureMessages = messages;
    }
    if (value.contains("load_sequence")) {
      std::vector<bool> sequence;
      if (!Sequence(value["load_sequence"], path + ".load_sequence", "fill", sequence)) return false;
      patch.LoadSequence = sequence;
    }
    if (value.contains("present_failure_rate")) {
      if (!Number(value["present_failure_rate"], path + ".present_failure_rate", 0, 1, number)) return false;
      patch.PresentFailureRate = number;
    }
    if (value.contains("present_failure_message")) {
      std::string text;
      if (!Text(value["present_failure_message"], path + ".present_failure_message", text)) return false;
      patch.PresentFailureMessage = text;
    }
    if (value.contains("present_sequence")) {
      std::vector<bool> sequence;
      if (!Sequence(value["present_sequence"], path + ".present_sequence", "present", sequence)) return false;
      patch.PresentSequence = sequence;
    }
    if (value.contains("paid_value_micros")) {
      const json& micros = value["paid_value_micros"];
      // A number written with a fraction, even 5.0, is not an integer to the JSON library and is
      // refused. An unsigned value too large for 64 signed bits turns negative in the conversion
      // and fails the same test.
      if (!micros.is_number_integer() || micros.get<std::int64_t>() < 0)
        return Fail(path + ".paid_value_micros", "expected a whole number of at least 0");
      patch.PaidValueMicros = micros.get<std::int64_t>();
    }
    if (value.contains("currency")) {
      std::string text;
      if (!Text(value["currency"], path + ".currency", text)) return false;
      patch.Currency = text;
    }
    if (value.contains("reward_type")) {
      std::string text;
      if (!Text(value["reward_type"], path + ".reward_type", text)) return false;
      patch.RewardType = text;
    }
    if (value.contains("reward_amount")) {
      if (!Number(value["reward_amount"], path + ".reward_amount", 0, kBig, number)) return false;
      patch.RewardAmount = number;
    }
    return true;
  }

  // Writes straight into the settings passed in, so a key that is absent leaves its default in
  // place.
  bool SecondNetwork(const json& value, const std::string& path, SimulatedSecondNetworkSettings& out) {
    if (!Object(value, path, {"ready_after_seconds", "fill_rate", "retry_seconds", "show_seconds"}))
      return false;
    constexpr double kBig = std::numeric_limits<double>::max();
    if (value.contains("ready_after_seconds") &&
        !Number(value["ready_after_seconds"], path + ".ready_after_seconds", 0, kBig, out.ReadyAfterSeconds))
      return false;
    if (value.contains("fill_rate") && !Number(value["fill_rate"], path + ".fill_rate", 0, 1, out.FillRate))
      return false;
    if (value.contains("retry_seconds") &&
        !Number(value["retry_seconds"], path + ".retry_seconds", 0, kBig, out.RetrySeconds))
      return false;
    if (value.contains("show_seconds") &&
        !Number(value["show_seconds"], path + ".show_seconds", 0, kBig, out.ShowSeconds))
      return false;
    return true;
  }

  // Fills `config` as it goes, so after a failure it is partly changed and must be discarded, as
  // ParseSimulatedAdsConfig does. When the file has several problems, the order of the sections
  // here decides which one is reported.
  bool Config(const json& root, SimulatedAdsConfig& config) {
    if (!Object(root, "",
                {"seed", "screen", "initialization_seconds", "reward_countdown_seconds", "formats",
                 "ad_units", "second_network"}))
      return false;
    constexpr double kBig = std::numeric_limits<double>::max();
    if (root.contains("seed")) {
      const json& seed = root["seed"];
      // The range is tested in 64 bits before narrowing; otherwise 4294967296 would wrap to seed
      // 0. Negative and fractional numbers are not unsigned integers and fail the first test.
      if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        return Fail("seed", "expected a whole number from 0 to 4294967295");
      config.Seed = seed.get<std::uint32_t>();
    }
    if (root.contains("screen")) {
      const json& screen = root["screen"];
      if (!Object(screen, "screen", {"width", "height"})) return false;
      // Starting from the current size lets the file set one side alone: {"width": 800} gives 800
      // by 412.
      double width = config.ScreenWidth, height = config.ScreenHeight;
      if (screen.contains("width") && !Number(screen["width"], "screen.width", 1, 100000, width))
        return false;
      if (screen.contains("height") && !Number(screen["height"], "screen.height", 1, 100000, height))
        return false;
      // A fraction is cut off, so 800.9 becomes 800. The lower bound of 1 keeps the result above
      // zero.
      config.ScreenWidth = static_cast<int>(width);
      config.ScreenHeight = static_cast<int>(height);
    }
    if (root.contains("initialization_seconds") &&
        !Number(root["initialization_seconds"], "initialization_seconds", 0, kBig,
                config.InitializationSeconds))
      return false;
    if (root.contains("reward_countdown_seconds") &&
        !Number(root["reward_countdown_seconds"], "reward_countdown_seconds", 0, kBig,
                config.RewardCountdownSeconds))
      return false;
    if (root.contains("formats")) {
      const json& formats = root["formats"];
      if (!Object(formats, "formats",
                  {"banner", "interstitial", "rewarded", "rewarded_interstitial", "app_open"}))
        return false;
      // A section is found by the text ToString gives for the format, so that text has to match
      // the keys allowed above.
      for (AdFormat format : kFormats) {
        std::string name(ToString(format));
        if (!formats.contains(name)) continue;
        SimulatedSettingsPatch patch;
        if (!Patch(formats[name], "formats." + name, patch)) return false;
        // The patch goes over the entry the constructor made, leaving a complete set of settings
        // for the format.
        config.Formats[format] = patch.AppliedTo(config.Formats[format]);
      }
    }
    if (root.contains("ad_units")) {
      const json& units = root["ad_units"];
      // The keys here are ad unit ids, which are free text, so only the kind of value is checked
      // and no list of known keys applies.
      if (!units.is_object()) return Fail("ad_units", "expected an object");
      for (auto it = units.begin(); it != units.end(); ++it) {
        SimulatedSettingsPatch patch;
        if (!Patch(it.value(), "ad_units." + it.key(), patch)) return false;
        // Stored unmerged because the section does not say which format the unit belongs to;
        // SettingsFor learns that from its caller.
        config.AdUnits[it.key()] = patch;
      }
    }
    if (root.contains("second_network") &&
        !SecondNetwork(root["second_network"], "second_network", config.SecondNetwork))
      return false;
    return true;
  }
};

}  // namespace

// Works on its own copy of the base settings. Lists are replaced whole, not appended to: a unit
// with one failure message loses all of its format's messages.
SimulatedFormatSettings SimulatedSettingsPatch::AppliedTo(SimulatedFormatSettings s) const {
  if (FillRate) s.FillRate = *FillRate;
  if (MinLatencySeconds) s.MinLatencySeconds = *MinLatencySeconds;
  if (MaxLatencySeconds) s.MaxLatencySeconds = *MaxLatencySeconds;
  if (FailureMessages) s.FailureMessages = *FailureMessages;
  if (LoadSequence) s.LoadSequence = *LoadSequence;
  if (PresentFailureRate) s.PresentFailureRate = *PresentFailureRate;
  if (PresentFailureMessage) s.PresentFailureMessage = *PresentFailureMessage;
  if (PresentSequence) s.PresentSequence = *PresentSequence;
  if (PaidValueMicros) s.PaidValueMicros = *PaidValueMicros;
  if (Currency) s.Currency = *Currency;
  if (RewardType) s.RewardType = *RewardType;
  if (RewardAmount) s.RewardAmount = *RewardAmount;
  return s;
}

// Gives each format an entry before any file is read, so Config can patch it in place.
SimulatedAdsConfig::SimulatedAdsConfig() {
  for (AdFormat format : kFormats) Formats[format] = SimulatedFormatSettings{};
}

// Layers the unit's patch over the format's settings. If the format has a fill rate of 0.5 and the
// unit sets only its currency, the result keeps 0.5 with the new currency. A format without an
// entry falls back to the built-in defaults.
SimulatedFormatSettings SimulatedAdsConfig::SettingsFor(AdFormat format, std::string_view adUnitId) const {
  auto formatIt = Formats.find(format);
  SimulatedFormatSettings settings = formatIt != Formats.end() ? formatIt->second : SimulatedFormatSettings{};
  auto unit = AdUnits.find(adUnitId);
  return unit != AdUnits.end() ? unit->second.AppliedTo(settings) : settings;
}

Result<SimulatedAdsConfig> ParseSimulatedAdsConfig(std::string_view text, std::string_view source) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without its tag.
    std::string what = e.what();
    // Keeps what follows the first "] ", and the whole message if there is no such tag.
    auto tagEnd = what.find("] ");
    return Fail(std::string(source) + ": " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)));
  }
  SimulatedAdsConfig config;
  Reader reader;
  // Here Fail builds the failed Result, unlike the member of the same name inside Reader. The
  // partly filled config is dropped.
  if (!reader.Config(root, config)) return Fail(std::string(source) + ": " + reader.error);
  return config;
}

// The path doubles as the source name in messages. Binary mode passes the bytes on without newline
// translation.
Result<SimulatedAdsConfig> LoadSimulatedAdsConfig(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(path + ": cannot open the file");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return Fail(path + ": cannot read the file");
  return ParseSimulatedAdsConfig(text.str(), path);
}

}  // namespace engine::ads
