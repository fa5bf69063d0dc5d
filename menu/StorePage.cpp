/*
 * Joins the configured store host, a fixed path and the percent-encoded id into one link.
 */
#include "menu/StorePage.h"

#include "build_settings.h"
#include "houseads/UrlEncoding.h"

std::string StorePageUrl(std::string_view appId) {
  return std::string("https://") + build_settings::kStoreHost +
         "/store/apps/details?id=" + PercentEncode(appId);
}
