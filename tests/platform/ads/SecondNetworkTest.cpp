#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "build_settings.h"
#include "platform/ads/ScriptedSecondNetwork.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/ads/SimulatedSecondNetwork.h"
#include "platform/core/Log.h"

namespace engine::ads {
namespace {

TEST(SimulatedSecondNetwork, IsReadyAfterItsDelayAndNotWhileOrShortlyAfterItShows) {
  auto parsed = ParseSimulatedAdsConfig(
      R"({"second_network": {"ready_after_seconds": 3, "fill_rate": 1, "retry_seconds": 10, "show_seconds": 5}})",
      "t");
  ASSERT_TRUE(parsed);
  SimulatedAdsSdk sdk(*parsed);
  auto network = sdk.SecondNetwork();
  network->Initialize(build_settings::kSecondNetworkGameId);
  EXPECT_EQ(network->GameId(), build_settings::kSecondNetworkGameId);

  sdk.Update(2.9);
  EXPECT_FALSE(network->IsReady());
  sdk.Update(3);
  EXPECT_TRUE(network->IsReady());
  network->Show();
  EXPECT_FALSE(network->IsReady());
  EXPECT_TRUE(network->IsShowing());
  // Shown at 3, so it ends at 3 + 5 = 8; the 10 s retry then runs from that end, giving 18.
  sdk.Update(8);  // the shown ad ends after 5 s
  EXPECT_FALSE(network->IsShowing());
  sdk.Update(17.9);
  EXPECT_FALSE(network->IsReady());
  sdk.Update(18);
  EXPECT_TRUE(network->IsReady());
  EXPECT_THAT(sdk.RecordText(), ::testing::HasSubstr("second_network.show"));
}

TEST(ScriptedSecondNetwork, RecordsInitialisationAndShowsAsTheTestSetsItReady) {
  ScriptedSecondNetwork network;
  network.Initialize("1234567");
  network.Show();
  network.SetReady(true);
  // With this set, a successful show clears readiness, so a second one would need SetReady again.
  network.SetShowUsesUp(true);
  network.Show();
  EXPECT_FALSE(network.IsReady());
  EXPECT_EQ(network.Shows(), 1);
  EXPECT_THAT(network.Calls(),
              ::testing::ElementsAre("initialize 1234567", "show ignored: not ready", "show"));
}

TEST(ActiveSecondNetwork, FallsBackToANetworkThatIsNeverReady) {
  LogCapture log;
  EXPECT_FALSE(SecondNetwork().IsReady());
  EXPECT_TRUE(log.Contains("Ads: no second ad network is installed; using one that is never ready"));
  auto scripted = std::make_shared<ScriptedSecondNetwork>();
  scripted->SetReady(true);
  {
    // The installation lasts for this block; leaving it brings the fallback back.
    ScopedSecondNetwork install(scripted);
    EXPECT_TRUE(SecondNetwork().IsReady());
  }
  EXPECT_FALSE(SecondNetwork().IsReady());
}

}  // namespace
}  // namespace engine::ads
