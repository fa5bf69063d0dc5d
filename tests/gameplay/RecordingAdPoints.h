#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/AdPoints.h"

// Writes down every ad manager operation the level calls, in order, while it is installed.
class RecordingAdPoints : public AdPoints {
 public:
  void ShowInterstitials() override { calls.push_back("ShowInterstitials"); }
  void ShowOpenApp() override { calls.push_back("ShowOpenApp"); }
  void ShowRewardConditional() override { calls.push_back("ShowRewardConditional"); }

  // The calls since the last Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  size_t Count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }

  std::vector<std::string> calls;

 private:
  ScopedAdPoints installed_{*this};
};
