#pragma once
#include "platform/ads/AdObject.h"

namespace engine::ads {

// A banner view: created at a size and place, visible from its creation on (the SDK draws it once
// it has loaded) until hidden or destroyed.
class BannerView : public AdObject {
 public:
  using AdObject::AdObject;

  void Load(const AdRequest& request) { Core().Load(request); }
  void Show() { Core().Show(); }
  void Hide() { Core().Hide(); }

  const BannerPlacement& Placement() const { return Core().Placement; }
  bool IsVisible() const { return Core().Visible; }

  AdEvent<>& OnLoaded() { return Core().OnLoaded; }
  AdEvent<const AdError&>& OnFailedToLoad() { return Core().OnFailedToLoad; }
  // The user opened the ad (tapped it), and later came back.
  AdEvent<>& OnOpening() { return Core().OnOpened; }
  AdEvent<>& OnClosed() { return Core().OnClosed; }
  AdEvent<const AdValue&>& OnPaid() { return Core().OnPaid; }
};

}  // namespace engine::ads
