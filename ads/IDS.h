#pragma once
#include <string>
#include <vector>

// Editor data asset holding ad unit ids (plain or encoded) to copy into the units'
// AdUnitID fields. The game's code does not read it.
class IDS {
 public:
  std::vector<std::string> BannerIDS;
  std::string InterstitialID;
  std::string InterstitialID2;
  std::string RewardedID;
  std::string RewardedID2;
};
