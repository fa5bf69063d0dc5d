/*
 * Connects test buttons to the manager: each operation looks the manager up when pressed and
 * leaves the adverts alone when there is none. The state that presses change is rectId, which
 * ShowRectBanner sets and DestroyRectBanner uses and clears.
 */
#include "ads/DemoFunctions.h"

#include <random>

#include "ads/CustomReward.h"
#include "ads/LumoManager.h"

void DemoFunctions::Describe(engine::TypeBuilder<DemoFunctions>& t) {
  t.Field("RectBannerSettings", &DemoFunctions::RectBannerSettings)
      .Field("SecondInstence", &DemoFunctions::SecondInstence)
      .Field("SecondInstenceRect", &DemoFunctions::SecondInstenceRect)
      .Field("rectId", &DemoFunctions::rectId)
      .Op("ShowInterstitial", &DemoFunctions::ShowInterstitial)
      .Op("ShowRewarded", &DemoFunctions::ShowRewarded)
      .Op("ShowInterstitialRewarded", &DemoFunctions::ShowInterstitialRewarded)
      .Op("ShowOpenApp", &DemoFunctions::ShowOpenApp)
      .Op("HideDefaultBanner", &DemoFunctions::HideDefaultBanner)
      .Op("ShowDefaultBanner", &DemoFunctions::ShowDefaultBanner)
      .Op("ShowRectBanner", &DemoFunctions::ShowRectBanner)
      .Op("DestroyRectBanner", &DemoFunctions::DestroyRectBanner);
}

void DemoFunctions::ShowInterstitial() {
  if (LumoManager* manager = LumoManager::Instance()) manager->ShowInterstitial();
}

void DemoFunctions::ShowRewarded() {
  if (LumoManager* manager = LumoManager::Instance())
    manager->ShowRewardBasedVideo(CustomReward(CustomReward::Rewards::Coins, 500));
}

void DemoFunctions::ShowInterstitialRewarded() {
  if (LumoManager* manager = LumoManager::Instance())
    manager->ShowRewardedInterstitial(CustomReward(CustomReward::Rewards::Money, 3500));
}

void DemoFunctions::ShowOpenApp() {
  if (LumoManager* manager = LumoManager::Instance()) manager->ShowOpenApp();
}

void DemoFunctions::HideDefaultBanner() {
  // A banner also matches when its ID begins with this text, whatever the case, so a unit called
  // "Default2" is hidden too.
  if (LumoManager* manager = LumoManager::Instance()) manager->HideBanner("default");
}

void DemoFunctions::ShowDefaultBanner() {
  if (LumoManager* manager = LumoManager::Instance()) manager->ShowBanner("default");
}

void DemoFunctions::ShowRectBanner() {
  // Static, so one generator is seeded on the first press and its sequence runs on across presses
  // and components.
  static std::mt19937 random{std::random_device{}()};
  // Both bounds are included, giving "RB5000" to "RB8999". Equal length means no such id is a mere
  // prefix of another, which matters because banner ids also match by prefix.
  std::uniform_int_distribution<int> number(5000, 8999);
  rectId = "RB" + std::to_string(number(random));
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  if (SecondInstence)
    manager->ShowRectBanner("AdunitID", true, RectBannerSettings, SecondInstenceRect, rectId);
  else
    manager->ShowRectBanner("AdunitID", true, RectBannerSettings, rectId);
}

void DemoFunctions::DestroyRectBanner() {
  if (rectId.empty()) return;
  if (LumoManager* manager = LumoManager::Instance()) manager->DestroyRectBanner(rectId);
  // Forgetting the id makes a second press return at the check above.
  rectId = "";
}
