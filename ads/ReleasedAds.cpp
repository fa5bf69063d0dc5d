#include "ads/ReleasedAds.h"

#include <algorithm>

void ReleasedAds::Release(std::unique_ptr<engine::ads::AdObject> ad) {
  if (!ad || !ad->IsOnScreen()) return;
  engine::ads::AdObject* playing = ad.get();
  // Runs inside the ad's own event: the SDK keeps the ad's state alive until the event is over.
  playing->OnLeftScreen().Add([this, playing] {
    std::erase_if(playing_, [playing](const auto& held) { return held.get() == playing; });
  });
  playing_.push_back(std::move(ad));
}
