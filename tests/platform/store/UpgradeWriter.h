#pragma once
#include <cstdint>

// What the crash writer's "upgrade" mode buys with: the balance it starts from, the price of every
// step and the parts it cycles through (each vehicle 1 to 10 in turn, then the next part).
inline constexpr std::int32_t kUpgradeCoins = 1000000;
inline constexpr int kUpgradePrice = 7;
inline constexpr const char* kUpgradeParts[] = {"engine", "tyres", "suspension"};
