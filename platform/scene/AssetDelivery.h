#pragma once

namespace engine::AssetDelivery {

// Whether every file of the assets folder is there to read. The browser build loads the data of
// the first screens before the game starts and the levels' data behind the title screen, so a
// level's scene may be asked for before its files have arrived; on the desktop they are on disk.
bool Complete();
// How much of the data still on its way has arrived, 0..1 (1 when Complete()).
float Progress();

}  // namespace engine::AssetDelivery
