#pragma once
#include "platform/vehicle/Upgrades.h"

// The upgrade steps the player has bought for a vehicle (0 to kUpgradeSteps each), from the
// player's store: what the garage shows and the level applies to the vehicle.
engine::UpgradeLevels StoredUpgrades(int vehicle);
