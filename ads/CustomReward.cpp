/*
 * Lists the reward record's fields and names a reward kind by searching the EnumNames table in
 * order: 3 gives "Diamond", 20 gives "20".
 */
#include "ads/CustomReward.h"

void CustomReward::Describe(engine::FieldsBuilder<CustomReward>& b) {
  b.Field("rewardType", &CustomReward::rewardType).Field("RewardAmount", &CustomReward::RewardAmount);
}

std::string RewardKindName(CustomReward::Rewards kind) {
  for (const auto& [name, value] : engine::EnumNames<CustomReward::Rewards>::values)
    if (value == kind) return name;
  return std::to_string(static_cast<int>(kind));
}
