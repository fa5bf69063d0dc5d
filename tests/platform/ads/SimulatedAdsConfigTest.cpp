/*
 * Checks how simulated ad settings are read: which layer a value comes from, and how bad input is
 * refused. Settings stack in three layers, from built-in defaults through the ad format to the
 * single ad unit id, and SettingsFor merges them on lookup. A refusal comes back as an error text
 * that starts with the source name given by the caller, followed by the place in the settings and
 * what was expected there. Loading from disk must leave the disk untouched, whether the file is
 * missing or broken.
 */
#include "platform/ads/SimulatedAdsConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine::ads {
namespace {

using ::testing::HasSubstr;

TEST(SimulatedAdsConfig, TheShippedFileIsValid) {
  // The path is relative, so the test has to run from the directory that holds assets.
  auto loaded = LoadSimulatedAdsConfig("assets/ads/simulated.json");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_FALSE(loaded->SettingsFor(AdFormat::Interstitial, "ca-app-pub-3940256099942544/1033173712")
                   .LoadSequence.empty());
}

TEST(SimulatedAdsConfig, AnAdUnitIdOverridesOnlyWhatItSetsAndAMissingOneTakesTheFormatsDefaults) {
  auto parsed = ParseSimulatedAdsConfig(R"({
    "formats": { "interstitial": { "fill_rate": 0.5, "load_latency_seconds": [1, 3], "failure_messages": ["A"] } },
    "ad_units": { "unit/1": { "load_sequence": ["fail", "fill"], "failure_messages": ["B"] } }
  })",
                                        "inline");
  ASSERT_TRUE(parsed) << parsed.error();
  auto listed = parsed->SettingsFor(AdFormat::Interstitial, "unit/1");
  // The unit sets no fill rate or latency, so 0.5 and the upper bound of [1, 3] come from its
  // format.
  EXPECT_EQ(listed.FillRate, 0.5);
  EXPECT_EQ(listed.MaxLatencySeconds, 3);
  // A unit's list replaces the format's list rather than adding to it: just B, not A and B.
  EXPECT_EQ(listed.FailureMessages, std::vector<std::string>{"B"});
  // A fill is stored as true and a fail as false, in the order written.
  EXPECT_EQ(listed.LoadSequence, (std::vector<bool>{false, true}));

  auto unlisted = parsed->SettingsFor(AdFormat::Interstitial, "unit/2");
  EXPECT_EQ(unlisted.FailureMessages, std::vector<std::string>{"A"});
  EXPECT_TRUE(unlisted.LoadSequence.empty());
  // A format the file does not mention keeps the built-in defaults.
  EXPECT_EQ(parsed->SettingsFor(AdFormat::Banner, "unit/1").FillRate, 1.0);
}

struct Malformed {
  const char* text;
  // Matched as a substring, so a row can leave out the source prefix and any parser detail.
  const char* reason;
};

class MalformedConfig : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedConfig, IsRefusedNamingTheSourceAndTheReason) {
  auto parsed = ParseSimulatedAdsConfig(GetParam().text, "assets/ads/simulated.json");
  EXPECT_FALSE(parsed);
  EXPECT_THAT(parsed.error(), ::testing::StartsWith("assets/ads/simulated.json: "));
  EXPECT_THAT(parsed.error(), HasSubstr(GetParam().reason));
}

// Each row breaks one rule. Limits count as well as types: 1.5 is a number but above 1, and [3, 1]
// is a pair whose minimum exceeds its maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedConfig,
    ::testing::Values(Malformed{R"({"seed": 1,})", "parse error at line 1"},
                      Malformed{"[1, 2]", "the top level: expected an object"},
                      Malformed{R"({"sead": 1})", "the top level: unknown key \"sead\""},
                      Malformed{R"({"seed": -4})", "seed: expected a whole number"},
                      Malformed{R"({"formats": {"video": {}}})", "formats: unknown key \"video\""},
                      Malformed{R"({"formats": {"banner": {"fill_rate": 1.5}}})",
                                "formats.banner.fill_rate: expected a number from 0 to 1"},
                      Malformed{R"({"formats": {"banner": {"fil_rate": 1}}})",
                                "formats.banner: unknown key \"fil_rate\""},
                      Malformed{R"({"formats": {"banner": {"load_latency_seconds": [3, 1]}}})",
                                "formats.banner.load_latency_seconds: expected seconds, or [min, max]"},
                      Malformed{R"({"formats": {"banner": {"failure_messages": []}}})",
                                "formats.banner.failure_messages: expected a non-empty list of strings"},
                      Malformed{R"({"ad_units": {"u/1": {"load_sequence": ["fill", "maybe"]}}})",
                                "ad_units.u/1.load_sequence: expected a list of \"fill\" and \"fail\""},
                      Malformed{R"({"ad_units": {"u/1": {"present_sequence": ["fill"]}}})",
                                "ad_units.u/1.present_sequence: expected a list of \"present\" and \"fail\""},
                      Malformed{R"({"second_network": {"show_seconds": "5"}})",
                                "second_network.show_seconds: expected a number of at least 0"}));

TEST(SimulatedAdsConfig, AMissingFileIsRefusedAndAFileIsNeverWritten) {
  std::string path = ::testing::TempDir() + "offroad_no_such_simulated.json";
  // Clears a leftover from an earlier run, which would make the load find a file.
  std::filesystem::remove(path);
  auto loaded = LoadSimulatedAdsConfig(path);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), path + ": cannot open the file");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SimulatedAdsConfig, ABrokenFileIsLeftAsItWas) {
  std::string path = ::testing::TempDir() + "offroad_broken_simulated.json";
  // Well-formed JSON with a value of the wrong type, so it gets past the parser and fails in the
  // check of the settings.
  const std::string broken = R"({"formats": {"banner": {"fill_rate": "high"}}})";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load reads it.
  std::ofstream(path) << broken;
  auto loaded = LoadSimulatedAdsConfig(path);
  EXPECT_EQ(loaded.error(), path + ": formats.banner.fill_rate: expected a number from 0 to 1");
  std::ifstream in(path);
  // The extra parentheses round the first iterator stop this from being parsed as a function
  // declaration.
  std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, broken);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine::ads
