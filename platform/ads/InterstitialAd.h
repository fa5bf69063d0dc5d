#pragma once
#include "platform/ads/AdObject.h"

namespace engine::ads {

// An interstitial: created for an ad unit id, then loaded; one load is shown once.
class InterstitialAd : public AdObject {
 public:
  using AdObject::AdObject;

  void Load(const AdRequest& request) { Core().Load(request); }
  // Loaded and not yet shown.
  bool IsLoaded() const { return Core().Loaded(); }
  void Show() { Core().Show(); }

  AdEvent<>& OnLoaded() { return Core().OnLoaded; }
  AdEvent<const AdError&>& OnFailedToLoad() { return Core().OnFailedToLoad; }
  AdEvent<>& OnOpening() { return Core().OnOpened; }
  AdEvent<>& OnClosed() { return Core().OnClosed; }
  AdEvent<const AdError&>& OnFailedToShow() { return Core().OnFailedToShow; }
  AdEvent<const AdValue&>& OnPaid() { return Core().OnPaid; }
};

}  // namespace engine::ads
