#pragma once

// Registers the house-ad component types with the type registry.
void RegisterHouseAdsTypes();
