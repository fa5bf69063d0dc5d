#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ads/AdObject.h"

// The ads a unit has let go of (replaced by a new request, or dropped). An ad that is on screen
// plays out and closes as the player expects, and is destroyed once it has left the screen; any
// other is destroyed at once. They all go with the unit.
class ReleasedAds {
 public:
  ReleasedAds() = default;
  ReleasedAds(const ReleasedAds&) = delete;
  ReleasedAds& operator=(const ReleasedAds&) = delete;

  void Release(std::unique_ptr<engine::ads::AdObject> ad);
  // Moves the held ad out of `held` and releases it.
  template <class Ad>
  void Release(std::unique_ptr<Ad>& held) {
    Release(std::unique_ptr<engine::ads::AdObject>(std::move(held)));
  }

  std::size_t playingOut() const { return playing_.size(); }

 private:
  std::vector<std::unique_ptr<engine::ads::AdObject>> playing_;
};
