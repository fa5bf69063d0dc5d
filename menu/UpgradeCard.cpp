/*
 * Redraws the garage's upgrade rows and stat gains from the player's store on every Update, and
 * handles the buy controls. The card on show is looked up anew each time, and its object name
 * supplies the vehicle number that keys levels and purchases. No level is kept here, so a purchase
 * shows up simply by reading the store again.
 */
#include "menu/UpgradeCard.h"

#include <algorithm>

#include "menu/MenuManager.h"
#include "menu/PrefsKeys.h"
#include "menu/StoredUpgrades.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Graphics.h"

namespace {

constexpr engine::UpgradePart kParts[] = {engine::UpgradePart::Engine, engine::UpgradePart::Tyres,
                                          engine::UpgradePart::Suspension};
// Scene child names of the rows; the store is keyed by engine::UpgradePartName instead, so
// renaming a row leaves saved levels alone.
const char* RowName(engine::UpgradePart part) {
  return part == engine::UpgradePart::Engine ? "Engine" : part == engine::UpgradePart::Tyres ? "Tyres" : "Suspension";
}

// Gives 0 for anything but one to three digits: "12" gives 12, "Rows" and "1234" give 0. The
// length limit also keeps std::stoi from throwing on overflow.
int ParseNumber(const std::string& name) {
  if (name.empty() || name.size() > 3 || !std::all_of(name.begin(), name.end(), ::isdigit)) return 0;
  return std::stoi(name);
}

// Follows a slash-separated path one child at a time, "Buy/Text" being "Buy" and then its child
// "Text". A missing step or component gives nullptr, so callers test the result.
template <class T>
T* Find(engine::GameObject* from, const std::string& path) {
  engine::GameObject* at = from;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    at = at->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at ? at->GetComponent<T>() : nullptr;
}

}  // namespace

void UpgradeCard::Describe(engine::TypeBuilder<UpgradeCard>& t) {
  t.Field("garage", &UpgradeCard::garage)
      .Field("prices", &UpgradeCard::prices)
      .Field("pipOn", &UpgradeCard::pipOn)
      .Field("pipOff", &UpgradeCard::pipOff)
      .Op("BuyEngine", &UpgradeCard::BuyEngine)
      .Op("BuyTyres", &UpgradeCard::BuyTyres)
      .Op("BuySuspension", &UpgradeCard::BuySuspension);
}

engine::GameObject* UpgradeCard::CardOnShow() const {
  engine::GameObject* panel = garage.Get();
  if (!panel) return nullptr;
  for (engine::GameObject* child : panel->children())
    if (child->activeSelf() && ParseNumber(child->name) > 0) return child;
  return nullptr;
}

int UpgradeCard::OwnedVehicleOnShow() const {
  engine::GameObject* card = CardOnShow();
  if (!card) return 0;
  // The enabled state of the Select image is the sign of ownership here; the store is not asked.
  const auto* select = Find<engine::Image>(card, "Select");
  return select && select->enabled() ? ParseNumber(card->name) : 0;
}

int UpgradeCard::NextPrice(int vehicle, engine::UpgradePart part) const {
  const int level = StoredUpgrades(vehicle).Of(part);
  // Prices lie in blocks of kUpgradeSteps per part: with three steps, part value 1 at level 2
  // reads index 1 * 3 + 2 = 5.
  const std::size_t index = static_cast<std::size_t>(static_cast<int>(part) * engine::kUpgradeSteps + level);
  // The level test is needed besides the bounds test: a part at level 3 of 3 would otherwise read
  // the first price of the next block. A missing price also gives 0, which Buy refuses.
  if (level >= engine::kUpgradeSteps || index >= prices.size()) return 0;
  return prices[index];
}

void UpgradeCard::Update() {
  const int vehicle = OwnedVehicleOnShow();
  if (engine::GameObject* rows = gameObject().FindChild("Rows")) rows->SetActive(vehicle > 0);
  // Gains are drawn for a card that is not owned too, from default levels.
  if (engine::GameObject* card = CardOnShow())
    ShowGains(card, vehicle > 0 ? StoredUpgrades(vehicle) : engine::UpgradeLevels{});
  if (vehicle > 0) ShowRows(vehicle);
}

void UpgradeCard::ShowRows(int vehicle) {
  const engine::UpgradeLevels levels = StoredUpgrades(vehicle);
  engine::GameObject* rows = gameObject().FindChild("Rows");
  for (engine::UpgradePart part : kParts) {
    engine::GameObject* row = rows ? rows->FindChild(RowName(part)) : nullptr;
    if (!row) continue;
    // Pips count from 1, so level 2 lights Pip1 and Pip2 and leaves Pip3 off.
    for (int pip = 1; pip <= engine::kUpgradeSteps; ++pip)
      if (auto* image = Find<engine::Image>(row, "Pip" + std::to_string(pip)))
        image->color = pip <= levels.Of(part) ? pipOn : pipOff;
    const int price = NextPrice(vehicle, part);
    if (auto* caption = Find<engine::Text>(row, "Buy/Text")) caption->text = price > 0 ? std::to_string(price) : "MAX";
  }
}

// Each stat bar's gain shows the figure with the upgrades, beyond the stock bar.
void UpgradeCard::ShowGains(engine::GameObject* card, const engine::UpgradeLevels& levels) {
  const engine::VehicleTuning t = engine::TuningFor(levels);
  const std::pair<const char*, float> stats[] = {{"Speed", t.topSpeed}, {"Grip", t.grip}, {"Power", t.power}};
  for (const auto& [name, factor] : stats) {
    const std::string row = std::string("Info/") + name;
    auto* bar = Find<engine::Image>(card, row + "/Bar");
    auto* gain = Find<engine::Image>(card, row + "/Gain");
    // Capped at a full bar: a stock fill of 0.5 with factor 1.2 gives 0.6, while 0.9 would give
    // 1.08 and stays at 1.
    if (bar && gain) gain->fillAmount = std::min(1.0f, bar->fillAmount * factor);
  }
}

// Vehicle and price are worked out again at the press, not taken from the caption.
void UpgradeCard::Buy(engine::UpgradePart part) {
  const int vehicle = OwnedVehicleOnShow();
  if (vehicle == 0) return;
  const int price = NextPrice(vehicle, part);
  if (price <= 0) return;
  using Purchase = engine::UpgradeTable::Purchase;
  const Purchase done = engine::PlayerUpgrades().Buy(engine::PlayerStore(), PrefsKeys::Coins, vehicle,
                                                     engine::UpgradePartName(part), price, engine::kUpgradeSteps);
  if (done == Purchase::NotEnoughCoins) {
    engine::Debug::Log("Your coins less than the upgrade price");
    if (MenuManager* menu = MenuManager::instance.Get()) menu->ShowRefusal(nullptr, price);
  }
  // Redraws at once, whatever the outcome, without waiting for the next Update.
  ShowRows(vehicle);
}
