/*
 * Drives the menu manager inside the fixture's scene, by clicking its controls or by calling its
 * methods directly, and checks panels, labels, the store and the calls that reach the ads SDK. The
 * player store is the state shared between a test and the menu: coins, ownership, the chosen
 * vehicle and the level all pass through it. Values the menu should find at start-up are therefore
 * written before LoadMenu. Rewards reach the menu through the ad manager's callback, which tests
 * trigger through the scripted SDK or call themselves.
 */
#include <string>
#include <vector>

#include "build_settings.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Time.h"
#include "platform/os/Os.h"
#include "tests/menu/MenuFixture.h"

namespace {

using MenuManagerTest = MenuFixture;

TEST_F(MenuManagerTest, StartUpTakesTheInstanceAndRunsTimeAtNormalSpeed) {
  // Stopping time first proves that start-up itself sets the speed back to 1.
  engine::Time::SetTimeScale(0);
  LoadMenu();
  EXPECT_EQ(MenuManager::instance.Get(), Menu());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(MenuManagerTest, PanelOperationsSwitchThePanels) {
  struct Case {
    void (MenuManager::*operation)();
    const char* name;
    bool mainMenu, garage, levelMap;
  };
  // Each row starts from the main menu, because Back runs before the operation. LevelSelection
  // leaves the main menu showing, whereas NextLevel hides it; Settings turns off all three panels
  // checked here.
  const Case cases[] = {
      {&MenuManager::Play, "Play", false, true, false},
      {&MenuManager::Settings, "Settings", false, false, false},
      {&MenuManager::LevelSelection, "LevelSelection", true, false, true},
      {&MenuManager::NextLevel, "NextLevel", false, false, true},
      {&MenuManager::showAD, "showAD", true, false, false},
  };
  LoadMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu()->Back();
    (Menu()->*c.operation)();
    EXPECT_EQ(Active("Canvas/MainMenu"), c.mainMenu);
    EXPECT_EQ(Active("Canvas/Garage"), c.garage);
    EXPECT_EQ(Active("Canvas/LevelMap"), c.levelMap);
  }
  Menu()->Play();
  Menu()->LevelSelection();
  // A single Back after two steps forward has to bring back the main menu alone.
  Menu()->Back();
  EXPECT_TRUE(Active("Canvas/MainMenu"));
  EXPECT_FALSE(Active("Canvas/Garage"));
  EXPECT_FALSE(Active("Canvas/LevelMap"));
}

TEST_F(MenuManagerTest, TheCoinLabelFollowsTheStoreEveryFrame) {
  LoadMenu();
  EXPECT_EQ(CoinsLabel(), "0");
  // The write bypasses the menu, so only the per-frame refresh can carry it to the label.
  Prefs::SetInt(PrefsKeys::Coins, 1234);
  Frames(1);
  EXPECT_EQ(CoinsLabel(), "1234");
}

TEST_F(MenuManagerTest, BrowsingShowsOneCardAndItsModelAtATime) {
  LoadMenu();
  // The garage starts inactive, so its cards cannot be clicked until Play opens it.
  ASSERT_TRUE(Click("Canvas/MainMenu/Play"));
  ASSERT_TRUE(Click("Canvas/Garage/1/Next"));
  EXPECT_FALSE(Active("Canvas/Garage/1"));
  EXPECT_TRUE(Active("Canvas/Garage/2"));
  EXPECT_FALSE(Active("Garage3D/Model1"));
  EXPECT_TRUE(Active("Garage3D/Model2"));
  ASSERT_TRUE(Click("Canvas/Garage/2/Next"));
  ASSERT_TRUE(Click("Canvas/Garage/3/Next"));  // wraps round to the first
  EXPECT_TRUE(Active("Canvas/Garage/1"));
  ASSERT_TRUE(Click("Canvas/Garage/1/Prev"));
  EXPECT_TRUE(Active("Canvas/Garage/3"));
  EXPECT_TRUE(Active("Garage3D/Model3"));
  EXPECT_FALSE(Active("Garage3D/Model1"));
}

TEST_F(MenuManagerTest, CardsNotNamedByAVehicleNumberOfTheGarageAreLeftAlone) {
  LoadMenu();
  // With three vehicles the valid names are "1" to "3": "0" and "4" lie just outside, and "2.0" is
  // not accepted as a way to write 2.
  for (const char* name : {"x", "0", "4", "2.0", ""}) {
    SCOPED_TRACE(name);
    // The card is fetched before it is renamed, since lookup goes by name; restoring the name at
    // the end lets the next round find it again.
    engine::GameObject* card = Object("Canvas/Garage/2");
    card->name = name;
    Menu()->NextWeapon(card);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_FALSE(Active("Garage3D/Model2"));
    Menu()->SelectWeapon(Object("Canvas/Garage/" + std::string(name) + "/Select"));
    EXPECT_FALSE(Prefs::HasKey(PrefsKeys::Vehicles));
    card->name = "2";
  }
  // A null card or control is ignored, and the model on show stays as it was.
  Menu()->thisWeapon(nullptr);
  Menu()->BuyWeapon(nullptr);
  EXPECT_TRUE(Active("Garage3D/Model1"));
}

TEST_F(MenuManagerTest, ABalanceEqualToThePriceBuysTheVehicle) {
  store_.Store().SetInt(PrefsKeys::Coins, 500);
  LoadMenu();
  ASSERT_TRUE(Click("Canvas/MainMenu/Play"));
  ASSERT_TRUE(Click("Canvas/Garage/1/Next"));
  EXPECT_FALSE(Click("Canvas/Garage/2/Select"));  // not owned: neither seen nor pressable
  ASSERT_TRUE(Click("Canvas/Garage/2/Buy"));
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 0);
  // No frame has run since the click, so the purchase itself must refresh the label.
  EXPECT_EQ(CoinsLabel(), "0");
  EXPECT_EQ(Prefs::GetString(PrefsKeys::OwnershipKey(2)), "Unlocked");
  EXPECT_FALSE(Object("Canvas/Garage/2/Buy")->activeSelf());
  // The amount is switched off in its own right, not merely hidden along with its parent.
  EXPECT_FALSE(Object("Canvas/Garage/2/Buy/Amount")->activeSelf());
  EXPECT_TRUE(Get<engine::Image>("Canvas/Garage/2/Select")->enabled());
  // Buying vehicle 2 must leave the other locked card as it was.
  EXPECT_FALSE(Get<engine::Image>("Canvas/Garage/3/Select")->enabled());
  EXPECT_FALSE(log_.Contains("Your coins less than the vehcile price"));
  ASSERT_TRUE(Click("Canvas/Garage/2/Select"));
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Vehicles), 2);
}

TEST_F(MenuManagerTest, ABalanceBelowThePriceOnlyLogs) {
  // One coin short of the price of 500, the nearest balance that must be refused.
  store_.Store().SetInt(PrefsKeys::Coins, 499);
  LoadMenu();
  ASSERT_TRUE(Click("Canvas/MainMenu/Play"));
  ASSERT_TRUE(Click("Canvas/Garage/1/Next"));
  ASSERT_TRUE(Click("Canvas/Garage/2/Buy"));
  EXPECT_EQ(log_.Count("Your coins less than the vehcile price"), 1u);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 499);
  // A refused purchase leaves the ownership key absent; no "locked" value is written.
  EXPECT_FALSE(Prefs::HasKey(PrefsKeys::OwnershipKey(2)));
  EXPECT_TRUE(Active("Canvas/Garage/2/Buy"));
  EXPECT_FALSE(Get<engine::Image>("Canvas/Garage/2/Select")->enabled());
}

TEST_F(MenuManagerTest, APriceThatIsNotADecimalIntegerBuysNothing) {
  // The balance is large enough that a parser stopping at the first bad character would buy:
  // "12.5" would cost 12 and "500 coins" 500. The last price is beyond a 32-bit integer.
  store_.Store().SetInt(PrefsKeys::Coins, 10000);
  LoadMenu();
  Menu()->Play();
  // The same two calls, in the same order, as the Next control of card 1 makes.
  Menu()->thisWeapon(Object("Canvas/Garage/1"));
  Menu()->NextWeapon(Object("Canvas/Garage/2"));
  for (const char* price : {"12.5", "5OO", "", "1e3", "500 coins", "99999999999"}) {
    SCOPED_TRACE(price);
    Get<engine::Text>("Canvas/Garage/2/Buy/Amount")->text = price;
    ASSERT_TRUE(Click("Canvas/Garage/2/Buy"));
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 10000);
    EXPECT_FALSE(Prefs::HasKey(PrefsKeys::OwnershipKey(2)));
    EXPECT_TRUE(Active("Canvas/Garage/2/Buy"));
  }
  // Blanks around the number are accepted, so 250 is taken from 10000.
  Get<engine::Text>("Canvas/Garage/2/Buy/Amount")->text = " 250 ";
  ASSERT_TRUE(Click("Canvas/Garage/2/Buy"));
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 9750);
}

TEST_F(MenuManagerTest, SelectingCardThreeStoresItAndAsksForAnAppOpenAdvert) {
  // Card 3 is locked in the scene, so ownership has to be stored before its Select control can be
  // pressed.
  store_.Store().SetString(PrefsKeys::OwnershipKey(3), "Unlocked");
  LoadMenu();
  // The advert must be loaded before it can be shown, so the fill and a frame come ahead of the
  // selection.
  ASSERT_TRUE(sdk_->FillLoad("oa"));
  Frames(1);
  ASSERT_TRUE(Click("Canvas/MainMenu/Play"));
  ASSERT_TRUE(Click("Canvas/Garage/1/Prev"));
  Frames(1);  // the card's lock takes itself away as the card starts
  ASSERT_TRUE(Click("Canvas/Garage/3/Select"));
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Vehicles), 3);
  EXPECT_TRUE(Active("Canvas/LevelMap"));
  EXPECT_FALSE(Active("Canvas/Garage"));
  EXPECT_EQ(sdk_->CallTexts("app_open.show oa").size(), 1u);
}

TEST_F(MenuManagerTest, TheRewardedAdvertPaysExactlyOneHundredCoins) {
  store_.Store().SetInt(PrefsKeys::Coins, 7);
  LoadMenu();
  ASSERT_TRUE(sdk_->FillLoad("rv"));
  Frames(1);
  Menu()->ShowRewardedAd();
  ASSERT_EQ(sdk_->CallTexts("rewarded.show rv").size(), 1u);
  // The network reports an amount of 1, yet 100 coins are paid: the sum comes from the game, not
  // from the network.
  ASSERT_TRUE(sdk_->EarnReward("rv", {"coins", 1}));
  engine::MainThread().Drain();  // the reward arrives, as at the start of a frame
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 107);
  // Only the queue was drained and no frame was run, so paying the reward updates the label
  // directly.
  EXPECT_EQ(CoinsLabel(), "107");
}

TEST_F(MenuManagerTest, EveryRewardReportedWhileEnabledIsPaidInCoinsIfWhole) {
  LoadMenu();
  LumoManager* ads = LumoManager::Instance();
  struct Case {
    CustomReward reward;
    int expectedCoins;
  };
  // The expected values are running totals, not single payments: 40, then unchanged twice, then 40
  // - 15 = 25. The kind of reward makes no difference to where it is paid.
  const Case cases[] = {
      {{CustomReward::Rewards::Diamond, 40}, 40},  // another kind, from another control
      {{CustomReward::Rewards::Coins, 2.5}, 40},   // a fractional amount pays nothing
      {{CustomReward::Rewards::Coins, 1e12}, 40},  // nor one beyond the integer range
      {{CustomReward::Rewards::Fuel, -15}, 25},
  };
  for (const Case& c : cases) {
    // The callback takes no argument, so the reward has to be in place before it is called.
    ads->Reward = std::make_shared<CustomReward>(c.reward);
    ads->UserEarnedRewardCallback();
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), c.expectedCoins) << c.reward.RewardAmount;
    EXPECT_EQ(CoinsLabel(), std::to_string(c.expectedCoins));
  }
}

TEST_F(MenuManagerTest, EnablingAndDisablingTwiceLeavesOneSubscription) {
  LoadMenu();
  LumoManager* ads = LumoManager::Instance();
  ads->Reward = std::make_shared<CustomReward>(CustomReward::Rewards::Coins, 100);
  // While disabled the total stays at 0 and then 100; once enabled again it rises to 100 and then
  // 200. A subscription left over from an earlier round would pay 200 at once.
  for (int round = 0; round < 2; ++round) {
    Menu()->SetEnabled(false);
    ads->UserEarnedRewardCallback();
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 100 * round);
    Menu()->SetEnabled(true);
    ads->UserEarnedRewardCallback();
    EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 100 * (round + 1));
  }
  // Deactivating the whole object ends the subscription just as disabling the component does.
  Object("Menu")->SetActive(false);
  ads->UserEarnedRewardCallback();
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Coins), 200);
}

TEST_F(MenuManagerTest, PlayLevelShowsTheLoadingPanelAtZeroAndStoresTheLevel) {
  // The progress is stored first so that level 4 is open when its icon is clicked.
  store_.Store().SetInt(PrefsKeys::RoboLevelCompleted, 4);
  LoadMenu();
  Menu()->NextLevel();
  ASSERT_TRUE(Click("Canvas/LevelMap/Level4"));
  EXPECT_TRUE(Active("Canvas/Loading"));
  // Checked before any frame runs, so showing the panel must already have emptied the bar.
  EXPECT_EQ(Get<engine::Image>("Canvas/Loading/Bar")->fillAmount, 0);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::Level), 4);
  EXPECT_TRUE(Get<Loadiing>("Canvas/Loading")->LoadGameScene);
  Frames(1);
  EXPECT_EQ(Get<engine::Text>("Canvas/Loading/Percent")->text, "3%");  // 2 x 1/60 of the way
  // The panel, not PlayLevel, loads the level scene; the ad manager survives the load.
  EXPECT_TRUE(Object("Menu"));
  // At speed 2 each frame leaves 29/30 of the gap, so about 68 frames pass before the bar exceeds
  // 90% and the load begins.
  ASSERT_TRUE(StepUntil([&] { return Object("GameRoot") != nullptr; }));
  EXPECT_FALSE(Object("Menu"));
  EXPECT_TRUE(Object("Ads"));
}

TEST_F(MenuManagerTest, MoreAppsOpensTheStorePageOfThisAppAndQuitAsksToEnd) {
  // The recorded addresses and the quit request outlive the scene, so they are cleared before use
  // and again at the end to keep other tests apart.
  engine::Os::ClearRecordedUrls();
  LoadMenu();
  Menu()->MoreApps();
  ASSERT_EQ(engine::Os::RecordedUrls().size(), 1u);
  EXPECT_EQ(engine::Os::RecordedUrls()[0], std::string("https://") + build_settings::kStoreHost +
                                               "/store/apps/details?id=" + build_settings::kAppId);
  engine::Os::ClearQuitRequest();
  Menu()->Quit();
  EXPECT_TRUE(engine::Os::QuitRequested());
  engine::Os::ClearQuitRequest();
  engine::Os::ClearRecordedUrls();
}

}  // namespace
