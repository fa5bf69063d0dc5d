/*
 * Tests how an earned reward reaches those who wait for it: GetRewards listeners in the scene and
 * the button entries of a SceneButtonsManager. A test builds a manager with one rewarded unit,
 * adds its objects and steps the engine. It then either calls the manager's reward callback by
 * hand or clicks a button and plays the advert through the scripted SDK. Results are read from
 * counters in Prefs and from a count of raised events that all listeners of a test share.
 */
#include <string>

#include "ads/GetRewards.h"
#include "ads/MRewarded.h"
#include "ads/SceneButtonsManager.h"
#include "menu/Prefs.h"
#include "platform/store/ScopedPlayerStore.h"
#include "platform/ui/Controls.h"
#include "tests/ads/AdsFixture.h"

namespace {

using Kind = CustomReward::Rewards;

class AdButtonsTest : public AdsFixture {
 protected:
  // The id "rv" is the key by which the later SDK calls find this unit's advert. No frame runs
  // here, so a test can still add its objects before the first one.
  void BuildManagerWithVideo() {
    manager = MakeManager();
    manager->ShowOpenAppOnStart = false;
    rv = AddUnit<MRewarded>(manager, "RV");
    rv->AdUnitID = "rv";
    manager->RewardedADS = rv;
  }
  // Only answers the pending load; the advert is shown by the click that follows. A failed ASSERT
  // returns from this helper alone, and the calling test goes on.
  void LoadAndWatchVideo() {
    ASSERT_TRUE(sdk->FillLoad("rv"));
    eng.Step();
  }
  void EarnAndClose() {
    sdk->EarnReward("rv", {"coins", 1});
    sdk->Close("rv");
    eng.Step();
  }
  GetRewards* Listener(Kind kind, bool manual = false) {
    // Fields are set before the listener is enabled, as a scene sets them.
    engine::GameObject* object = engine::GameObject::Create("Listener");
    object->SetActive(false);
    auto* g = object->AddComponent<GetRewards>();
    // The listener's own amount of 5 is not what gets added: the tests expect the amount of the
    // manager's current reward.
    g->Reward = CustomReward(kind, 5);
    g->AddToPrefs = true;
    g->PrefsKey = "Counter";
    g->ManualCalls = manual;
    g->OnRewarded.AddListener([this] { ++fired; });
    object->SetActive(true);
    return g;
  }

  engine::ScopedPlayerStore store;
  LumoManager* manager = nullptr;
  MRewarded* rv = nullptr;
  int fired = 0;
};

TEST_F(AdButtonsTest, ListenerReactsToItsKindAndAddsTheReportedAmount) {
  BuildManagerWithVideo();
  Listener(Kind::Coins);
  eng.Step();
  // Written after the listener's first frame, so the counter starts the table at exactly 250.
  Prefs::SetInt("Counter", 250);
  struct Case {
    Kind kind;
    double amount;
    int firedAfter;
    int counterAfter;
  };
  // The rows build on each other from 250. Coins 100 gives 350; Money is another kind and moves
  // nothing; 2.5 is not whole and 3e9 does not fit a 32-bit int, so both raise the event but leave
  // the counter alone; -50 is taken off, giving 300.
  const Case cases[] = {{Kind::Coins, 100, 1, 350},
                        {Kind::Money, 100, 1, 350},
                        {Kind::Coins, 2.5, 2, 350},
                        {Kind::Coins, 3e9, 3, 350},
                        {Kind::Coins, -50, 4, 300}};
  for (const Case& c : cases) {
    manager->Reward = std::make_shared<CustomReward>(c.kind, c.amount);
    manager->UserEarnedRewardCallback();
    EXPECT_EQ(fired, c.firedAfter) << c.amount;
    EXPECT_EQ(Prefs::GetInt("Counter"), c.counterAfter) << c.amount;
  }
}

TEST_F(AdButtonsTest, ManualAndDisabledListenersAreNotReached) {
  BuildManagerWithVideo();
  Listener(Kind::Coins, true);
  GetRewards* disabled = Listener(Kind::Coins);
  eng.Step();
  // Disabled only after a frame in which it was enabled, so this covers a listener that has to
  // stop listening, not one that never began.
  disabled->SetEnabled(false);
  manager->Reward = std::make_shared<CustomReward>(Kind::Coins, 10);
  manager->UserEarnedRewardCallback();
  EXPECT_EQ(fired, 0);
  // Asking for the key is stricter than reading 0, since it also rules out a write of zero.
  EXPECT_FALSE(Prefs::HasKey("Counter"));
}

TEST_F(AdButtonsTest, ObjectPaths) {
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  engine::GameObject* panel = engine::GameObject::Create("Panel", canvas);
  engine::GameObject* play = engine::GameObject::Create("Play", panel);
  EXPECT_EQ(SceneButtonsManager::GetObjectPath(play), "PATH=Canvas->Panel->Play");
  EXPECT_EQ(SceneButtonsManager::GetObjectPath(engine::GameObject::Create("Button")), "PATH=Button");
  // A name that itself begins with the separator loses that leading arrow in the path.
  EXPECT_EQ(SceneButtonsManager::GetObjectPath(engine::GameObject::Create("->x")), "PATH=x");
}

TEST_F(AdButtonsTest, RewardedEntryPaysItsActionOncePerRewardedClick) {
  BuildManagerWithVideo();
  auto* button = engine::GameObject::Create("Watch")->AddComponent<engine::Button>();
  auto* buttons = engine::GameObject::Create("Buttons")->AddComponent<SceneButtonsManager>();
  SceneButtonsManager::SceneButtons entry;
  entry.button = button;
  entry.AdType = SceneButtonsManager::AdsTypes::Rewarded;
  entry.Reward = CustomReward(Kind::Coins, 40);
  entry.OnRewarded.AddToPrefs = true;
  entry.OnRewarded.PrefsKey = "EntryCoins";
  // push_back stores a copy, so the entry has to be complete by now; later changes to the local
  // one would not reach the component.
  buttons->sceneButtons.push_back(entry);
  eng.Step();
  LoadAndWatchVideo();

  // Three clicks before the one advert pays: the action is paid once.
  button->OnClick();
  button->OnClick();
  button->OnClick();
  EarnAndClose();
  EXPECT_EQ(Prefs::GetInt("EntryCoins"), 40);
  // A handler left over from the two extra clicks would pay the entry at the next reward from
  // elsewhere, which the following block tries.
  EXPECT_EQ(manager->onUserRewarded.ListenerCount(), 0u);

  // A reward from another source pays nothing to the entry.
  manager->ShowRewardedAdsOnly(CustomReward(Kind::Coins, 100));
  manager->UserEarnedRewardCallback();
  EXPECT_EQ(Prefs::GetInt("EntryCoins"), 40);

  // The next rewarded click pays again, once.
  LoadAndWatchVideo();
  button->OnClick();
  EarnAndClose();
  // 40 from the first round plus 40 from this one; a handler kept from before would make it more.
  EXPECT_EQ(Prefs::GetInt("EntryCoins"), 80);
}

TEST_F(AdButtonsTest, MixRewardedFirstEntryNeverRunsItsAction) {
  BuildManagerWithVideo();
  auto* button = engine::GameObject::Create("Mix")->AddComponent<engine::Button>();
  auto* buttons = engine::GameObject::Create("Buttons")->AddComponent<SceneButtonsManager>();
  SceneButtonsManager::SceneButtons entry;
  entry.button = button;
  entry.AdType = SceneButtonsManager::AdsTypes::MixRewardedFirst;
  entry.OnRewarded.AddToPrefs = true;
  entry.OnRewarded.PrefsKey = "Mix";
  entry.Reward = CustomReward(Kind::Coins, 40);
  buttons->sceneButtons.push_back(entry);
  eng.Step();
  LoadAndWatchVideo();
  button->OnClick();
  // Proves that the click did show the advert, so the missing key below cannot come from an advert
  // that never ran.
  EXPECT_EQ(sdk->LatestAd("rv")->Shows, 1);
  EarnAndClose();
  EXPECT_FALSE(Prefs::HasKey("Mix"));
  EXPECT_FALSE(manager->CanShowOpenApp);
}

}  // namespace
