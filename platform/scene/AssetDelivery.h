#pragma once
#include <optional>
#include <string>

namespace engine::AssetDelivery {

// Whether the files of the assets folder asked for are there to read. The browser build loads the
// data of the first screens before the game starts, what every level needs behind the title
// screen, and each level's own files (its terrain, road and props) only when the game asks for
// them with Fetch; so a scene may be asked for before its files have arrived. On the desktop
// every file is on disk.
bool Complete();
// How much of the data still on its way has arrived, 0..1 (1 when Complete()).
float Progress();
// Asks for a package of files to be fetched now ("Level07": that level's own files); Complete()
// then waits for it too. Asking again for a package on its way or in is harmless.
void Fetch(const std::string& package);
// Whether `path` (under the assets folder) is a file of a package fetched only when asked for:
// a scene may name it before it has come, and it is read only once its package is in (the
// browser's levels' own files, which a level's data names for every level). False on the desktop.
bool Delivers(const std::string& path);
// Why data asked for cannot arrive ("Level07.data: HTTP 404"), once a fetch has failed. Said once:
// the package is then forgotten (Complete() no longer waits for it), and a later Fetch tries again.
std::optional<std::string> Failure();

}  // namespace engine::AssetDelivery
