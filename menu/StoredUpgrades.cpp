/*
 * Builds the levels afresh on each call, clamping each part's stored level to 0..kUpgradeSteps, so
 * callers can index prices and pips with it.
 */
#include "menu/StoredUpgrades.h"

#include <algorithm>

#include "platform/store/PlayerStore.h"

engine::UpgradeLevels StoredUpgrades(int vehicle) {
  engine::UpgradeLevels levels;
  for (engine::UpgradePart part :
       {engine::UpgradePart::Engine, engine::UpgradePart::Tyres, engine::UpgradePart::Suspension})
    levels.Of(part) = std::clamp(engine::PlayerUpgrades().Level(vehicle, engine::UpgradePartName(part)), 0,
                                 engine::kUpgradeSteps);
  return levels;
}
