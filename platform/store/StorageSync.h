#pragma once

namespace engine {

// Makes the player's data folder durable where the platform keeps its files in memory first: in
// the browser the folder lives in the page's memory and is copied to its IndexedDB by a sync. On
// the desktop the files are the disk's (SQLite syncs them) and this does nothing.
//
// Call it at the end of every frame, `wrote` when the frame committed to the player's files:
// a sync starts then, or, within a second of the last one, at the first call after that second
// (throttled). `now` (the app paused, the page hidden or being closed) starts one at once. A sync
// asked for while one runs follows it, so no commit is left out.
void SyncPlayerStorage(bool wrote, bool now = false);

}  // namespace engine
