/*
 * Looks the feed manager up on each call and keeps no pointer to it.
 */
#include "ads/HouseAdFallback.h"

#include "houseads/NewAd.h"

void ShowHouseAdFallback() {
  if (NewAd* manager = NewAd::adsManager.Get()) manager->ShowFullScreen();
}
