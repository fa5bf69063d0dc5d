/*
 * Checks the manager itself: which instance counts as the one in use, what it requests on its
 * first frame, and how it reports rewards and console lines. Most tests build a manager in code
 * and step the engine; the first loads two scenes to see a second manager give way. Subscribers to
 * rewards are registered on the class and not on a manager, so tests that add one remove it again.
 */
#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "ads/MRewardedInterstitial.h"
#include "ads/RequestsManager.h"
#include "build_settings.h"
#include "platform/scene/SceneManager.h"
#include "tests/ads/AdsFixture.h"

namespace {

// The first manager outlives the scene change, which keeps the pointer to it usable after the
// second load. The second manager must remove its whole object and leave the first one's units and
// state alone.
TEST_F(AdsFixture, SecondManagerOfALaterSceneDestroysItselfAndRequestsNothing) {
  engine::SceneManager::SetScenesFolder(std::string(OFFROAD_SOURCE_DIR) + "/tests/ads/scenes");
  ASSERT_EQ(engine::SceneManager::LoadSceneNow("AdsFirst").error(), "");
  eng.Step();
  LumoManager* first = LumoManager::Instance();
  ASSERT_EQ(first->gameObject().name, "Ads");
  // Set by hand after start-up, so that reading them back later shows the second scene did not
  // reset them.
  first->Reward = std::make_shared<CustomReward>(CustomReward::Rewards::Fuel, 3);
  first->CanShowOpenApp = false;

  ASSERT_EQ(engine::SceneManager::LoadSceneNow("AdsSecond").error(), "");
  eng.RunFrames(3);
  EXPECT_EQ(LumoManager::Instance(), first);
  EXPECT_EQ(engine::GameObject::Find("Ads2"), nullptr);
  EXPECT_EQ(Count("interstitial.create second-unit"), 0u);
  // One call in all: the second manager did not initialise the second network again.
  EXPECT_EQ(network->Calls().size(), 1u);
  EXPECT_FLOAT_EQ(first->InterstitialRequestTimer, 45);
  ASSERT_EQ(first->InterstitialADS.size(), 1u);
  EXPECT_EQ(first->InterstitialADS[0]->AdUnitID, "first-unit");
  EXPECT_EQ(first->Reward->rewardType, CustomReward::Rewards::Fuel);
  EXPECT_FALSE(first->CanShowOpenApp);
  first->RequestInterstitial("default");
  // One creation came from the first scene's start-up and one from the request just made, so the
  // surviving manager still works.
  EXPECT_EQ(Count("interstitial.create first-unit"), 2u);
}

// Asking for the instance creates an object when no manager exists, and asking again returns the
// same one. Having no units, it makes no SDK calls, yet it still initialises the second network.
TEST_F(AdsFixture, InstanceWithoutAManagerMakesAnEmptyOneThatOnlyStartsTheSecondNetwork) {
  LumoManager* manager = LumoManager::Instance();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->gameObject().name, "LumoManager");
  EXPECT_EQ(LumoManager::Instance(), manager);
  eng.RunFrames(2);
  EXPECT_TRUE(manager->requestsManager);
  EXPECT_EQ(manager->requestsManager->gameObject().name, "LumoManager");
  EXPECT_TRUE(sdk->Calls().empty());
  EXPECT_EQ(network->Calls(),
            std::vector<std::string>{std::string("initialize ") + build_settings::kSecondNetworkGameId});
}

// Instance is asked before the manager's first frame. Its own start-up must then recognise itself
// as the instance and not destroy its object as a duplicate.
TEST_F(AdsFixture, InstanceFindsAnActiveManagerAndItKeepsItselfWhenItIsCreated) {
  LumoManager* placed = MakeManager();
  EXPECT_EQ(LumoManager::Instance(), placed);
  eng.Step();
  EXPECT_TRUE(engine::GameObject::Find("Ads"));
}

// One row of the date gate; today is written day/month/year.
struct DateGateCase {
  bool dateBased;
  const char* today;
  bool appOpenRequested;
};

class DateGateTest : public AdsFixture, public ::testing::WithParamInterface<DateGateCase> {};

TEST_P(DateGateTest, AppOpenIsRequestedOnlyWhenTheGateIsOpen) {
  // Replaces the fixture's date before the first frame, which is when the gate is read.
  LocalDate::SetTodayForTests(GetParam().today);
  LumoManager* manager = MakeManager();
  manager->isAppOpenDateBased = GetParam().dateBased;
  auto* openApp = AddUnit<MOpenApp>(manager, "OpenApp");
  openApp->ID = "default";
  openApp->AdUnitID = "oa";
  manager->OpenAppADS.push_back(openApp);
  auto* inter = AddUnit<MInterstitial>(manager, "Inter");
  inter->ID = "default";
  inter->AdUnitID = "int";
  manager->InterstitialADS.push_back(inter);
  auto* rewarded = AddUnit<MRewarded>(manager, "Rewarded");
  rewarded->AdUnitID = "rv";
  manager->RewardedADS = rewarded;
  auto* rinter = AddUnit<MRewardedInterstitial>(manager, "RInter");
  rinter->ID = "default";
  rinter->AdUnitID = "ri";
  manager->RewardedInterstitialADS.push_back(rinter);
  eng.Step();

  // Only load calls are kept, since creations are recorded too. These formats load on the first
  // frame, without the banners' five-second wait.
  std::vector<std::string> loads;
  for (const auto& call : sdk->CallTexts())
    if (call.find(".load ") != std::string::npos) loads.push_back(call);
  std::vector<std::string> expected{"interstitial.load int", "rewarded.load rv",
                                    "rewarded_interstitial.load ri"};
  // The app-open advert goes first, so its load stands ahead of the other three; a closed gate
  // leaves those three unchanged.
  if (GetParam().appOpenRequested) expected.insert(expected.begin(), "app_open.load oa landscape_left");
  EXPECT_EQ(loads, expected);
  EXPECT_TRUE(network->Initialized());
}

// The gate opens the day after 15/11/2021: the 15th itself is still closed and the 16th is open.
// The row for 14/11/2022 shows that whole dates are compared, as its day number alone would fall
// before the 15th. With dateBased false the date does not matter.
INSTANTIATE_TEST_SUITE_P(Dates, DateGateTest,
                         ::testing::Values(DateGateCase{true, "14/11/2021", false},
                                           DateGateCase{true, "15/11/2021", false},
                                           DateGateCase{true, "16/11/2021", true},
                                           DateGateCase{true, "14/11/2022", true},
                                           DateGateCase{false, "14/11/2021", true}));

TEST_F(AdsFixture, ConsoleIsWrittenOnlyInTestMode) {
  LumoManager* manager = MakeManager(false);
  console->text = "kept";
  manager->printx("hidden");
  eng.Step();
  EXPECT_EQ(console->text, "kept");

  // TestMode is looked at on each print, so switching it on midway takes effect at once. The text
  // is added to what is there, with a line break after it.
  manager->TestMode = true;
  manager->printx("shown");
  EXPECT_EQ(console->text, "keptshown\n");
  manager->ConsoleText = nullptr;
  manager->printx("nowhere");  // no console: nothing happens
}

TEST_F(AdsFixture, EarnedRewardIsReportedToTheConsoleLabelSubscribersAndEditorEvent) {
  LumoManager* manager = MakeManager(true);
  auto* details = engine::GameObject::Create("Details")->AddComponent<engine::Text>();
  manager->rewardDetailsText = details;
  eng.Step();
  // Removes the lines written at start-up, leaving only what the reward callback writes.
  console->text.clear();

  manager->UserEarnedRewardCallback();  // no reward record yet: nothing
  EXPECT_EQ(console->text, "");

  manager->Reward = std::make_shared<CustomReward>(CustomReward::Rewards::Coins, 100);
  std::vector<std::string> order;
  auto a = LumoManager::SubscribeOnUserRewarded([&](CustomReward::Rewards kind, double amount) {
    order.push_back("a " + RewardKindName(kind) + " " + std::to_string(static_cast<int>(amount)));
  });
  auto b = LumoManager::SubscribeOnUserRewarded([&](CustomReward::Rewards, double) { order.push_back("b"); });
  int editorEvents = 0;
  manager->onUserRewarded.AddListener([&] { ++editorEvents; });
  manager->UserEarnedRewardCallback();
  // With b gone, the second reward reaches only a, which gives the order a, b, a.
  LumoManager::UnsubscribeOnUserRewarded(b);
  manager->UserEarnedRewardCallback();
  // The lambdas hold references to this test's locals, so none may stay registered once the test
  // ends.
  LumoManager::UnsubscribeOnUserRewarded(a);

  EXPECT_EQ(console->text, "Rewarded With \nCoins\n100\nRewarded With \nCoins\n100\n");
  // The label is replaced at each reward, while the console keeps both.
  EXPECT_EQ(details->text, "Rewarded With \nCoins\n100");
  EXPECT_EQ(order, (std::vector<std::string>{"a Coins 100", "b", "a Coins 100"}));
  EXPECT_EQ(editorEvents, 2);
}

// The manager holds a copy of the record a show is given: the caller's record may be a temporary
// or be changed after the show, and the reward paid is the one asked for.
TEST_F(AdsFixture, TheHeldRewardIsTheRecordAsItWasWhenShown) {
  LumoManager* manager = MakeManager(true);
  eng.Step();
  double paid = 0;
  auto id =
      LumoManager::SubscribeOnUserRewarded([&](CustomReward::Rewards, double amount) { paid = amount; });
  CustomReward asked(CustomReward::Rewards::Coins, 100);
  manager->ShowRewardBasedVideo(asked);
  // Changing the caller's record after the show must not touch the held copy: 100 is paid, not 5.
  asked.RewardAmount = 5;
  manager->UserEarnedRewardCallback();
  LumoManager::UnsubscribeOnUserRewarded(id);
  EXPECT_EQ(paid, 100);
}

TEST(RewardTextTest, AmountIsWrittenWithoutTrailingZeros) {
  EXPECT_EQ(RewardText(CustomReward::Rewards::Coins, 100.0), "Rewarded With \nCoins\n100");
  EXPECT_EQ(RewardText(CustomReward::Rewards::JerryCans, 2.5), "Rewarded With \nJerryCans\n2.5");
  EXPECT_EQ(RewardText(CustomReward::Rewards::Experiance, 0), "Rewarded With \nExperiance\n0");
}

TEST_F(AdsFixture, DelayedRetriesOfOneNameEachRun) {
  LumoManager* manager = MakeManager();
  auto* inter = AddUnit<MInterstitial>(manager, "Inter");
  inter->ID = "default";
  inter->AdUnitID = "int";
  manager->InterstitialADS.push_back(inter);
  eng.Step();
  // Two retries asked for in the same frame must not merge into one. The first frame's load plus
  // both retries makes three, and 30.5 s is long enough for both to run.
  manager->requestsManager->ReRequestINT();
  manager->requestsManager->ReRequestINT();
  eng.RunFor(30.5);
  EXPECT_EQ(Count("interstitial.load int"), 3u);
  EXPECT_FLOAT_EQ(manager->InterstitialRequestTimer, 90);
}

}  // namespace
