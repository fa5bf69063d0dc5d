/*
 * Binds the string name of a house-ad component to its class, so the type registry can match them.
 */
#include "houseads/HouseAdsTypes.h"

#include "houseads/NewA.h"
#include "houseads/NewASlave.h"
#include "houseads/NewAd.h"
#include "houseads/NewAdTimer.h"

void RegisterHouseAdsTypes() {
  engine::RegisterType<NewAd>("NewAd");
  engine::RegisterType<NewAdTimer>("NewAdTimer");
  engine::RegisterType<NewA>("NewA");
  engine::RegisterType<NewASlave>("NewASlave");
}
