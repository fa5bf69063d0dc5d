#pragma once
#include "platform/ads/AdObject.h"

namespace engine::ads {

// An app-open ad. It exists only once loaded: AdsSdk::LoadAppOpen hands it to its completion.
class AppOpenAd : public AdObject {
 public:
  using AdObject::AdObject;

  void Show() { Core().Show(); }

  AdEvent<>& OnDismissed() { return Core().OnClosed; }
  AdEvent<>& OnPresented() { return Core().OnOpened; }
  AdEvent<const AdError&>& OnFailedToPresent() { return Core().OnFailedToShow; }
  AdEvent<const AdValue&>& OnPaid() { return Core().OnPaid; }
};

}  // namespace engine::ads
