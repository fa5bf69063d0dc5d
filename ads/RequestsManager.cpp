/*
 * Decides what is requested after each ad event, for rewarded videos, rewarded interstitials and
 * interstitials. Units report here, and the answer goes out through LumoManager as a new request,
 * a fallback on alternates or a delayed retry. Each format has its own delay, kept on the manager:
 * a load resets it, and each retry that runs lengthens it for the next. Without a manager the
 * methods do nothing.
 */
#include "ads/RequestsManager.h"

#include "ads/LumoManager.h"
#include "ads/MInterstitial.h"
#include "ads/MRewardedInterstitial.h"
#include "ads/UnitLists.h"

namespace {

// The main units named ID that own alternates fall back on them.
template <class Unit>
void RequestAlternatesOf(const std::vector<engine::Ref<Unit>>& units, const std::string& ID) {
  // Units that share the ID are all asked; those without alternates are passed over.
  ForEachWithId(units, ID, [](Unit& unit) {
    if (unit.MultipleAlternates) unit.RequestAlternate();
  });
}

}  // namespace

void RequestsManager::Describe(engine::TypeBuilder<RequestsManager>& t) {
  // Invoke finds the retries by these names, so they must match the strings used in the ReRequest
  // methods.
  t.Op("RRRW", &RequestsManager::RRRW)
      .Op("RRINTRW", &RequestsManager::RRINTRW)
      .Op("RRINT", &RequestsManager::RRINT);
}

// A loaded video returns the delay to 30 s, as the two other formats do: otherwise one bad spell
// early in a run would stretch every later retry for the rest of the run.
void RequestsManager::RewardBasedVideoLoaded() {
  if (LumoManager* manager = LumoManager::Instance()) manager->RewardedRequestTimer = kInitialDelay;
}

void RequestsManager::RewardBasedVideoFailedToLoad() { ReRequestRW(); }

void RequestsManager::RewardBasedVideoClosed() {
  if (LumoManager* manager = LumoManager::Instance()) manager->RequestRewarded();
}

void RequestsManager::RewardBasedVideoRewarded() {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  // The reward is paid before the new request is made, while the video that earned it may still be
  // showing.
  manager->UserEarnedRewardCallback();
  manager->RequestRewarded();
}

void RequestsManager::ReRequestRW() {
  if (LumoManager* manager = LumoManager::Instance()) Invoke("RRRW", manager->RewardedRequestTimer);
}

void RequestsManager::RewardedInterstitialLoaded(const std::string& /*ID*/, bool /*alternate*/) {
  if (LumoManager* manager = LumoManager::Instance())
    manager->InterstitialRewardedRequestTimer = kInitialDelay;
}

void RequestsManager::RewardedInterstitialFailedToLoad(const std::string& ID, bool alternate) {
  LumoManager* manager = LumoManager::Instance();
  // Only a main unit's failure starts the fallback; a report from an alternate ends here.
  if (alternate || !manager) return;
  RequestAlternatesOf(manager->RewardedInterstitialADS, ID);
}

void RequestsManager::RewardedInterstitialFailedToPresent(const std::string& /*ID*/, bool /*alternate*/) {
  if (LumoManager* manager = LumoManager::Instance()) manager->RequestRewardedInterstitial("default");
}

void RequestsManager::RewardedInterstitialDidDismiss(const std::string& /*ID*/, bool /*alternate*/) {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  // The ID of the closed ad plays no part: the unit named "default" is requested whichever one was
  // dismissed.
  manager->RequestRewardedInterstitial("default");
  manager->UserEarnedRewardCallback();
}

void RequestsManager::ReRequestINTRW() {
  if (LumoManager* manager = LumoManager::Instance())
    Invoke("RRINTRW", manager->InterstitialRewardedRequestTimer);
}

void RequestsManager::HandleInterstitialLoaded(const std::string& /*ID*/, bool /*alternate*/) {
  if (LumoManager* manager = LumoManager::Instance()) manager->InterstitialRequestTimer = kInitialDelay;
}

void RequestsManager::HandleInterstitialFailedToLoad(const std::string& ID, bool alternate) {
  LumoManager* manager = LumoManager::Instance();
  if (alternate || !manager) return;
  RequestAlternatesOf(manager->InterstitialADS, ID);
}

void RequestsManager::HandleInterstitialClosed(const std::string& /*ID*/, bool /*alternate*/) {
  // As after a rewarded interstitial, the next request goes to "default", but there is no reward
  // to pay.
  if (LumoManager* manager = LumoManager::Instance()) manager->RequestInterstitial("default");
}

void RequestsManager::ReRequestINT() {
  if (LumoManager* manager = LumoManager::Instance()) Invoke("RRINT", manager->InterstitialRequestTimer);
}

void RequestsManager::RRRW() {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  manager->RequestRewarded();
  // The longer delay counts from the next failure on: after a reset the waits are 30 s, then 30 s
  // plus one step, then plus two, until a video loads.
  manager->RewardedRequestTimer += kDelayStep;
}

void RequestsManager::RRINTRW() {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  manager->RequestRewardedInterstitial("default");
  // This delay is separate from the video's, so failures in one format do not slow the retries of
  // another.
  manager->InterstitialRewardedRequestTimer += kDelayStep;
}

void RequestsManager::RRINT() {
  LumoManager* manager = LumoManager::Instance();
  if (!manager) return;
  manager->RequestInterstitial("default");
  manager->InterstitialRequestTimer += kDelayStep;
}
