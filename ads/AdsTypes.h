#pragma once

// Registers every component type of the ad layer with the engine.
void RegisterAdsTypes();
