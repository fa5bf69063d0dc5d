#pragma once
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/vehicle/Upgrades.h"

// The garage's upgrade card: for the owned vehicle on show, a row for each of its engine, tyres
// and suspension with the steps bought (three pips) and a control that buys the next step for its
// price; on the card's stat bars, the upgraded figure shows beyond the stock one. A vehicle on show
// that is not owned (its Select image is off) shows no card.
//
// Scene arrangement: `garage` is the panel whose active child named by a number is the card on
// show; the card holds "Info/Speed", "Info/Grip" and "Info/Power" rows with a "Bar" (the stock
// figure) and a "Gain" (the upgraded one) filled image, and a "Select" control. This object's
// child "Rows" holds "Engine", "Tyres" and "Suspension", each with "Pip1" to "Pip3" images and a
// "Buy" control whose "Text" shows the price ("MAX" at the top step). `prices` are the steps'
// prices, three a part in that order. Too few coins shows `notEnoughCoins` through the menu
// controller, as a vehicle's BUY does.
class UpgradeCard : public engine::Component {
 public:
  engine::ObjectRef garage;
  std::vector<int> prices;
  engine::Color pipOn{0.95f, 0.66f, 0.11f, 1};
  engine::Color pipOff{0.17f, 0.23f, 0.3f, 1};

  static void Describe(engine::TypeBuilder<UpgradeCard>& t);

  void Update() override;
  void BuyEngine() { Buy(engine::UpgradePart::Engine); }
  void BuyTyres() { Buy(engine::UpgradePart::Tyres); }
  void BuySuspension() { Buy(engine::UpgradePart::Suspension); }

  // The vehicle number of the owned card on show; 0 when none is.
  int OwnedVehicleOnShow() const;
  // The price of the next step of `part` on `vehicle`; 0 at the top step.
  int NextPrice(int vehicle, engine::UpgradePart part) const;

 private:
  engine::GameObject* CardOnShow() const;
  void Buy(engine::UpgradePart part);
  void ShowRows(int vehicle);
  void ShowGains(engine::GameObject* card, const engine::UpgradeLevels& levels);
};
