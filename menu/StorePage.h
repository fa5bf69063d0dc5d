#pragma once
#include <string>
#include <string_view>

// The store's app-details page of an app: https://<store host>/store/apps/details?id=<appId>,
// the id percent-encoded so that it can only ever be the query's value.
std::string StorePageUrl(std::string_view appId);
