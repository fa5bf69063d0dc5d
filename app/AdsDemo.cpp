/*
 * Runs the ad manager on a simulated ads SDK for a fixed number of frames and prints what happens.
 * RunAdsDemo loads the SDK from a JSON file, puts it in scope, and only then makes the engine and
 * the manager with its units. Each frame it steps the engine, prints the SDK records and console
 * text added since the last frame, and starts a show when one is due.
 */
#include "app/AdsDemo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ads/LumoManager.h"
#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewarded.h"
#include "ads/MRewardedInterstitial.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/ads/SimulatedSecondNetwork.h"
#include "platform/core/Engine.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Graphics.h"

namespace {

template <class Unit>
Unit* AddUnit(engine::GameObject& parent, const std::string& name) {
  return engine::GameObject::Create(name, &parent)->AddComponent<Unit>();
}

// The first delayed retry of each full-screen format: short, so that a run of a few seconds shows
// the retries; each later one waits 30 s longer, as in the game.
constexpr float kFirstRetrySeconds = 5;
// Shorter than the 6 s after which a shown ad closes, so a turn can come while the previous ad is
// still up.
constexpr double kShowEverySeconds = 5;

// The studio's set-up: a main unit "default" per format, with alternates where the format has them.
LumoManager* BuildManager(engine::Text*& console) {
  engine::GameObject* object = engine::GameObject::Create("LumoManager");
  LumoManager* manager = object->AddComponent<LumoManager>();
  manager->TestMode = true;
  manager->InterstitialRequestTimer = kFirstRetrySeconds;
  manager->InterstitialRewardedRequestTimer = kFirstRetrySeconds;
  manager->RewardedRequestTimer = kFirstRetrySeconds;
  // Also handed back through the reference parameter, because RunAdsDemo reads this text every
  // frame.
  console = engine::GameObject::Create("Console", object)->AddComponent<engine::Text>();
  manager->ConsoleText = console;

  auto* inter = AddUnit<MInterstitial>(*object, "Interstitial");
  inter->ID = "default";
  inter->MultipleAlternates = true;
  // The flag alone is not enough: HasAlternateEntries also needs a non-empty list.
  inter->Alternates.resize(2);
  manager->InterstitialADS.push_back(inter);

  auto* rewardedInter = AddUnit<MRewardedInterstitial>(*object, "RewardedInterstitial");
  rewardedInter->ID = "default";
  rewardedInter->MultipleAlternates = true;
  rewardedInter->Alternates.resize(1);
  manager->RewardedInterstitialADS.push_back(rewardedInter);

  auto* openApp = AddUnit<MOpenApp>(*object, "OpenApp");
  openApp->ID = "default";
  openApp->MultipleAlternates = true;
  openApp->Alternates.resize(1);
  manager->OpenAppADS.push_back(openApp);

  // A single pointer, not a list: MRewarded has neither an ID nor alternates to fill in.
  manager->RewardedADS = AddUnit<MRewarded>(*object, "Rewarded");
  return manager;
}

// In turn an interstitial, a rewarded video and a rewarded interstitial, through the manager's
// shows, so that closes, rewards, re-requests and the shows that find nothing ready all show up.
void ShowNext(LumoManager& manager, int turn) {
  switch (turn % 3) {
    case 0: manager.ShowInterstitial(); break;
    case 1: manager.ShowRewardBasedVideo(CustomReward(CustomReward::Rewards::Coins, 100)); break;
    default: manager.ShowRewardedInterstitial(CustomReward(CustomReward::Rewards::Money, 50)); break;
  }
}

void PrintLines(double time, const char* source, const std::string& text) {
  size_t start = 0;
  // "a\nb\n" prints two prefixed lines and no empty third, since start then equals the size; empty
  // text prints nothing.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::printf("[%9.3f] %-7s %s\n", time, source, text.substr(start, end - start).c_str());
    start = end + 1;
  }
}

}  // namespace

int RunAdsDemo(const CommandLine& cl) {
  std::string path = (engine::SceneManager::AssetsFolder() / "ads" / "simulated.json").string();
  auto loaded = engine::ads::SimulatedAdsSdk::FromFile(path);
  if (!loaded) {
    std::fprintf(stderr, "offroad: %s\n", loaded.error().c_str());
    return 1;
  }
  std::shared_ptr<engine::ads::SimulatedAdsSdk> sdk = *loaded;
  // Shown ads close themselves after the reward countdown, as a player who watched them would.
  sdk->SetAutoClose(6.0);
  // Both scopes are declared before the engine and so are destroyed after it, which keeps them in
  // place while its components are torn down.
  engine::ads::ScopedSdk scopedSdk(sdk);
  engine::ads::ScopedSecondNetwork scopedNetwork(sdk->SecondNetwork());

  engine::Engine eng(std::make_unique<engine::FixedStepClock>(cl.dt));
  // The SDK runs on game time, not wall time, so its events follow the fixed step.
  engine::SetUpEngine(eng, {.adsSdk = engine::Subsystem{.run = [&] { sdk->Update(eng.time().gameTime); }}});

  engine::Text* console = nullptr;
  LumoManager* manager = BuildManager(console);
  // Checked before each show, so the shows stop if the manager is destroyed during the run.
  engine::Ref<LumoManager> managerRef(manager);
  auto rewardSubscription = LumoManager::SubscribeOnUserRewarded([&](CustomReward::Rewards kind,
                                                                     double amount) {
    std::printf("[%9.3f] reward  paid %s %g\n", eng.time().gameTime, RewardKindName(kind).c_str(), amount);
  });

  std::printf(
      "offroad: ads demo: the ad manager in test mode on the simulated ads SDK (%s), one \"default\" unit "
      "per "
      "format, alternates for interstitial (2), rewarded interstitial and app-open (1 each); the first retry "
      "after "
      "%g s, each later one 30 s longer; a full-screen show every %g s (interstitial, rewarded video, "
      "rewarded "
      "interstitial in turn); shown ads close after 6 s. Lines: game time, source (sdk: the SDK's record, "
      "console: "
      "the manager's console), text.\n",
      path.c_str(), static_cast<double>(kFirstRetrySeconds), kShowEverySeconds);
  size_t consoleShown = 0, recordShown = 0;
  int turn = 0;
  double nextShow = kShowEverySeconds;
  // 10 s at a step of 0.02 s gives 500 frames; a run of 0 s still makes one.
  long frames = std::max(1L, std::lround(cl.seconds / cl.dt));
  for (long i = 0; i < frames; ++i) {
    eng.Step();
    double now = eng.time().gameTime;
    auto record = sdk->Record();
    // These lines carry the time of the record itself, while console lines carry the time of the
    // frame that printed them.
    for (; recordShown < record.size(); ++recordShown)
      PrintLines(record[recordShown].Time, "sdk", record[recordShown].Text);
    // Only the tail past consoleShown is new, which relies on the text growing at its end.
    if (console && console->text.size() > consoleShown) {
      PrintLines(now, "console", console->text.substr(consoleShown));
      consoleShown = console->text.size();
    }
    if (now >= nextShow && managerRef) {
      ShowNext(*managerRef, turn++);
      // Counted from the previous due time, not from now, so lateness of up to a frame does not
      // add up.
      nextShow += kShowEverySeconds;
    }
  }
  // The handler holds eng by reference and the subscription is not tied to this function, so it
  // must be removed before eng goes.
  LumoManager::UnsubscribeOnUserRewarded(rewardSubscription);
  std::printf("offroad: ads demo ran %ld frames (%.2f s of game time)\n", frames, eng.time().gameTime);
  return 0;
}
