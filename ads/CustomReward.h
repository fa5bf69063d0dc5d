#pragma once
#include <string>
#include <utility>

#include "platform/core/FieldCodec.h"

// The reward record: what a rewarded advert pays. Handed to the show operations, held by the
// manager while the advert runs and reported by the reward notification.
class CustomReward {
 public:
  enum class Rewards {
    Coins = 0,
    Money = 1,
    Bundle = 2,
    Diamond = 3,
    Points = 4,
    Bullets = 5,
    Cards = 6,
    Gallons = 7,
    Cans = 8,
    JerryCans = 9,
    Drinks = 10,
    Fuel = 11,
    Bucks = 12,
    Dollars = 13,
    Experiance = 14,
  };

  Rewards rewardType = Rewards::Coins;
  double RewardAmount = 0;

  CustomReward() = default;
  CustomReward(Rewards type, double amount) : rewardType(type), RewardAmount(amount) {}

  static void Describe(engine::FieldsBuilder<CustomReward>& b);
};

template <>
struct engine::EnumNames<CustomReward::Rewards> {
  using R = CustomReward::Rewards;
  static constexpr std::pair<const char*, R> values[] = {
      {"Coins", R::Coins},         {"Money", R::Money},     {"Bundle", R::Bundle},
      {"Diamond", R::Diamond},     {"Points", R::Points},   {"Bullets", R::Bullets},
      {"Cards", R::Cards},         {"Gallons", R::Gallons}, {"Cans", R::Cans},
      {"JerryCans", R::JerryCans}, {"Drinks", R::Drinks},   {"Fuel", R::Fuel},
      {"Bucks", R::Bucks},         {"Dollars", R::Dollars}, {"Experiance", R::Experiance},
  };
};

// "Coins", "JerryCans", ...; the number itself for a value outside the list.
std::string RewardKindName(CustomReward::Rewards kind);
