/*
 * Runs the menu from button operations that switch panels, browse and sell vehicles, and start a
 * level. Choices leave through the store: Prefs takes the vehicle, ownership and level, and
 * RunState::Begin reads the vehicle and level from there. The coin balance is not held here but
 * read from the store when needed. A refused purchase is kept between calls: ShowRefusal records
 * the price text, its colour and the amount, and ClearRefusal undoes it. Rewards arrive through a
 * subscription made in OnEnable and dropped in OnDisable or OnDestroy.
 */
#include "menu/MenuManager.h"

#include <string>

#include "ads/RewardCounter.h"
#include "menu/DecimalText.h"
#include "menu/LevelPackage.h"
#include "menu/Loadiing.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "menu/StorePage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/os/Os.h"
#include "platform/scene/AssetDelivery.h"

namespace {

void SetActive(const engine::ObjectRef& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Each string is the name a member is exposed under, separate from its C++ name, so renaming a
// member must leave its string alone.
void MenuManager::Describe(engine::TypeBuilder<MenuManager>& t) {
  t.Field("mainMenu", &MenuManager::mainMenu)
      .Field("vehicleSelectionPanel", &MenuManager::vehicleSelectionPanel)
      .Field("levelSelectionPanel", &MenuManager::levelSelectionPanel)
      .Field("loadingPanel", &MenuManager::loadingPanel)
      .Field("vehicles", &MenuManager::vehicles)
      .Field("coins_Text", &MenuManager::coins_Text)
      .Field("notEnoughCoins", &MenuManager::notEnoughCoins)
      .Op("Play", &MenuManager::Play)
      .Op("Settings", &MenuManager::Settings)
      .Op("LevelSelection", &MenuManager::LevelSelection)
      .Op("Back", &MenuManager::Back)
      .Op("Quit", &MenuManager::Quit)
      .Op("MoreApps", &MenuManager::MoreApps)
      .Op("NextWeapon", &MenuManager::NextWeapon)
      .Op("thisWeapon", &MenuManager::thisWeapon)
      .Op("PrevWeapon", &MenuManager::PrevWeapon)
      .Op("SelectWeapon", &MenuManager::SelectWeapon)
      .Op("BuyWeapon", &MenuManager::BuyWeapon)
      .Op("PlayLevel", &MenuManager::PlayLevel)
      .Op("NextLevel", &MenuManager::NextLevel)
      .Op("ShowRewardedAd", &MenuManager::ShowRewardedAd)
      .Op("showAD", &MenuManager::showAD);
}

void MenuManager::Start() {
  instance = this;
  engine::Time::SetTimeScale(1);
}

void MenuManager::Update() {
  ShowCoins();
  // An amount of 0 means no refusal stands. After a refusal at 500 with 450 coins, a reward of 100
  // makes 550 and this check clears it.
  if (refusedAmount_ > 0 && Prefs::GetInt(PrefsKeys::Coins, 0) >= refusedAmount_) ClearRefusal();
}

void MenuManager::ShowRefusal(engine::Text* price, std::int32_t amount) {
  // An earlier refusal is undone first. A second press on the same price would otherwise save the
  // red as the original colour, and the price would stay red.
  ClearRefusal();
  SetActive(notEnoughCoins, true);
  refusedAmount_ = amount;
  // The amount is already recorded, so a refusal without a price text still ends by itself in
  // Update.
  if (!price) return;
  refusedPrice_ = price;
  refusedPriceColor_ = price->color;
  price->color = {0.86f, 0.16f, 0.12f, 1};
}

void MenuManager::ClearRefusal() {
  SetActive(notEnoughCoins, false);
  // The reference may read as null by now, and then there is no colour to restore. With no refusal
  // standing, this method only hides the notice.
  if (engine::Text* price = refusedPrice_.Get()) price->color = refusedPriceColor_;
  refusedPrice_ = nullptr;
  refusedAmount_ = 0;
}

void MenuManager::ShowCoins() {
  if (coins_Text) coins_Text->text = std::to_string(Prefs::GetInt(PrefsKeys::Coins, 0));
}

// The reward notification is static: the handler is in it exactly while this controller is
// enabled, and never outlives it.
void MenuManager::OnEnable() {
  // Enabling twice without a disable would register a second handler and pay each reward twice.
  if (subscription_) return;
  subscription_ = LumoManager::SubscribeOnUserRewarded(
      [this](CustomReward::Rewards kind, double amount) { OnUserRewarded(kind, amount); });
}

void MenuManager::OnDisable() { Unsubscribe(); }
void MenuManager::OnDestroy() { Unsubscribe(); }

void MenuManager::Unsubscribe() {
  // Both disable and destroy come here, and the id reset to 0 makes a repeated call do nothing.
  // The handler captures this object, so it must be removed before the object goes.
  if (!subscription_) return;
  LumoManager::UnsubscribeOnUserRewarded(subscription_);
  subscription_ = 0;
}

// ---------------------------------------------------------------- panels

void MenuManager::Play() {
  SetActive(vehicleSelectionPanel, true);
  SetActive(mainMenu, false);
}

void MenuManager::Settings() { SetActive(mainMenu, false); }

void MenuManager::LevelSelection() {
  SetActive(vehicleSelectionPanel, false);
  SetActive(levelSelectionPanel, true);
}

void MenuManager::Back() {
  ClearRefusal();
  SetActive(levelSelectionPanel, false);
  SetActive(vehicleSelectionPanel, false);
  SetActive(mainMenu, true);
}

void MenuManager::NextLevel() {
  SetActive(mainMenu, false);
  SetActive(levelSelectionPanel, true);
}

void MenuManager::Quit() { engine::Os::Quit(); }

void MenuManager::MoreApps() { engine::Os::OpenURL(StorePageUrl(engine::Os::ApplicationIdentifier())); }

// ---------------------------------------------------------------- garage

std::optional<int> MenuManager::VehicleNumberOfCard(const engine::GameObject& card,
                                                    const char* operation) const {
  std::optional<std::int32_t> number = ParseDecimalInt(card.name);
  // With three vehicles, cards "1" to "3" pass while "0", "4" and "Truck" are refused. ModelOfCard
  // subtracts 1 to index the array, so 0 must not get through.
  if (!number || *number < 1 || static_cast<size_t>(*number) > vehicles.size()) {
    engine::Debug::LogWarning(std::string("MenuManager.") + operation + ": card \"" + card.Path() +
                              "\" is not named by a vehicle number of the garage (1 to " +
                              std::to_string(vehicles.size()) + ")");
    return std::nullopt;
  }
  return *number;
}

engine::GameObject* MenuManager::ModelOfCard(const engine::GameObject& card, const char* operation) const {
  std::optional<int> number = VehicleNumberOfCard(card, operation);
  if (!number) return nullptr;
  // Numbers start at 1 and entries at 0, so card "3" uses entry 2. The entry itself may be empty,
  // which gets its own warning.
  engine::GameObject* model = vehicles[static_cast<size_t>(*number - 1)].Get();
  if (!model)
    engine::Debug::LogWarning(std::string("MenuManager.") + operation +
                              ": the garage has no model for vehicle " + std::to_string(*number));
  return model;
}

// Shows the card and its model together, and only if the model is found. It hides nothing: the
// card shown before has to go through thisWeapon.
void MenuManager::NextWeapon(engine::GameObject* next) {
  if (!next) return;
  engine::GameObject* model = ModelOfCard(*next, "NextWeapon");
  if (!model) return;
  model->SetActive(true);
  next->SetActive(true);
}

void MenuManager::PrevWeapon(engine::GameObject* prev) {
  if (!prev) return;
  engine::GameObject* model = ModelOfCard(*prev, "PrevWeapon");
  if (!model) return;
  model->SetActive(true);
  prev->SetActive(true);
}

void MenuManager::thisWeapon(engine::GameObject* th) {
  if (!th) return;
  // Comes before the lookup, so the price colour is restored even when the card has no usable
  // model.
  ClearRefusal();
  engine::GameObject* model = ModelOfCard(*th, "thisWeapon");
  if (!model) return;
  model->SetActive(false);
  th->SetActive(false);
}

void MenuManager::SelectWeapon(engine::GameObject* thisButton) {
  if (!thisButton || !thisButton->parent()) return;
  // The button is a child of the card, and the card's name holds the number. With a bad name
  // nothing is stored and the garage stays open.
  std::optional<int> number = VehicleNumberOfCard(*thisButton->parent(), "SelectWeapon");
  if (!number) return;
  Prefs::SetInt(PrefsKeys::Vehicles, *number);
  SetActive(levelSelectionPanel, true);
  SetActive(vehicleSelectionPanel, false);
  if (LumoManager* ads = LumoManager::Instance()) ads->ShowOpenApp();
}

void MenuManager::BuyWeapon(engine::GameObject* buyButton) {
  if (!buyButton || !buyButton->parent()) return;
  auto* priceText = buyButton->GetComponentInChildren<engine::Text>();
  // The price charged is the text on the button, so that label must stay a number ParseDecimalInt
  // accepts.
  std::optional<std::int32_t> price = priceText ? ParseDecimalInt(priceText->text) : std::nullopt;
  if (!price) {
    engine::Debug::LogWarning("MenuManager.BuyWeapon: the buy control \"" + buyButton->Path() +
                              "\" shows no decimal price, so nothing is bought");
    return;
  }
  const std::int32_t balance = Prefs::GetInt(PrefsKeys::Coins, 0);
  // A balance equal to the price is enough: 500 coins buy at 500 and leave 0.
  if (balance < *price) {
    engine::Debug::Log("Your coins less than the vehcile price");
    ShowRefusal(priceText, *price);
    return;
  }
  ClearRefusal();
  Prefs::AddInt(PrefsKeys::Coins, -std::int64_t{*price});
  // The card's name doubles as the ownership key: buying on card "4" stores "Unlocked" under "4".
  Prefs::SetString(buyButton->parent()->name, "Unlocked");
  ShowCoins();
  buyButton->SetActive(false);
  if (!buyButton->children().empty()) buyButton->children().front()->SetActive(false);
  if (engine::GameObject* select = engine::GameObject::Find("Select"))
    if (auto* image = select->GetComponent<engine::Image>()) image->SetEnabled(true);
}

// ---------------------------------------------------------------- levels and rewards

void MenuManager::PlayLevel(int n) {
  // Checked before anything is stored, so a start refused here leaves the stored level as it was.
  if (!loadingPanel) {
    engine::Debug::LogWarning("MenuManager.PlayLevel: no loading panel is set, so level " +
                              std::to_string(n) + " cannot start");
    return;
  }
  loadingPanel->SetActive(true);
  if (auto* loading = loadingPanel->GetComponent<Loadiing>()) {
    loading->ResetLoading();
    loading->LoadGameScene = true;
  } else {
    engine::Debug::LogWarning("MenuManager.PlayLevel: the loading panel \"" + loadingPanel->Path() +
                              "\" carries no Loadiing");
  }
  // RunState::Begin takes the run's level from this key, so it has to be written before the level
  // begins.
  Prefs::SetInt(PrefsKeys::Level, n);
  // The level's own files (its terrain, road and props), fetched while the bar fills where they
  // are not at hand (the browser); the scene's load waits for them.
  engine::AssetDelivery::Fetch(LevelPackage(n));
}

// No coins are added here. The offer carries the amount, and the payment comes through
// OnUserRewarded when a reward is reported.
void MenuManager::ShowRewardedAd() {
  if (LumoManager* ads = LumoManager::Instance())
    ads->ShowRewardedAdsOnly(CustomReward(CustomReward::Rewards::Coins, kRewardedCoins));
}

// Every reward reported while the menu is enabled is paid in coins, whatever its kind. An
// amount that is not a whole number (or beyond the integer range) pays nothing.
void MenuManager::OnUserRewarded(CustomReward::Rewards /*rewartType*/, double rewardAmount) {
  AddAmountToCounter(std::string(PrefsKeys::Coins), rewardAmount);
  ShowCoins();
}
