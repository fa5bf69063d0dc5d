#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "ads/CustomReward.h"
#include "ads/LumoManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// The controller of the menu scene "Menu": switches between the main menu, the garage, the
// level map and the loading panel; browses, sells and chooses vehicles; starts a level through
// the loading panel; offers the rewarded "+100 coins" advert and keeps the coin label current.
//
// Garage arrangement it relies on: each vehicle's card is named by its number ("1", "2", ...);
// the card's direct child "Select" carries the Select control and its image; the buy control is
// a direct child of the card whose first text shows the price.
class MenuManager : public engine::Component {
 public:
  static constexpr int kRewardedCoins = 100;

  engine::ObjectRef mainMenu;
  engine::ObjectRef vehicleSelectionPanel;
  engine::ObjectRef levelSelectionPanel;
  engine::ObjectRef loadingPanel;           // carries the Loadiing
  std::vector<engine::ObjectRef> vehicles;  // entry V-1: the garage model of vehicle V
  engine::Ref<engine::Text> coins_Text;
  // Shown when BUY is pressed with too few coins (a "Not enough coins" line with the rewarded-coins
  // control beside it), while the price turns red; both go back once the vehicle on show changes,
  // the garage is left, or the balance reaches the price.
  engine::ObjectRef notEnoughCoins;
  // The menu controller that started last; it reads as null once its scene is gone.
  static inline engine::Ref<MenuManager> instance;

  static void Describe(engine::TypeBuilder<MenuManager>& t);

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Play();
  void Settings();
  void LevelSelection();
  void Back();
  void Quit();
  void MoreApps();
  void NextWeapon(engine::GameObject* next);
  void thisWeapon(engine::GameObject* th);
  void PrevWeapon(engine::GameObject* prev);
  void SelectWeapon(engine::GameObject* thisButton);
  void BuyWeapon(engine::GameObject* buyButton);
  void PlayLevel(int n);
  void NextLevel();
  void ShowRewardedAd();
  void showAD() {}

  void OnUserRewarded(CustomReward::Rewards rewartType, double rewardAmount);

  // Shows why a purchase was refused (too few coins for `amount`) until the balance reaches it; the
  // price text, if any, turns red meanwhile. The upgrade card uses it too.
  void ShowRefusal(engine::Text* price, std::int32_t amount);

 private:
  // The vehicle number a card is named by, or nullopt (logged) when its name is not a number
  // of the `vehicles` array.
  std::optional<int> VehicleNumberOfCard(const engine::GameObject& card, const char* operation) const;
  // The garage model of the card's vehicle, or null (logged) when there is none.
  engine::GameObject* ModelOfCard(const engine::GameObject& card, const char* operation) const;
  void ShowCoins();
  void Unsubscribe();
  void ClearRefusal();

  engine::Ref<engine::Text> refusedPrice_;
  engine::Color refusedPriceColor_;
  std::int32_t refusedAmount_ = 0;

  LumoManager::SubscriptionId subscription_ = 0;
};
