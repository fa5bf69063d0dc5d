#include <emscripten.h>

#include "platform/store/StorageSync.h"

// The page mounts the player's data folder on IndexedDB (web/page.js). One FS.syncfs runs at a
// time; window.offroad.storageSyncs counts the ones that ended well.
// clang-format off
EM_JS(void, offroad_sync_storage, (int wrote, int now), {
  const s = Module.offroadStorage || (Module.offroadStorage = { running: false, due: false, last: -1e9 });
  if (wrote || now) s.due = true;
  if (!s.due || s.running || (!now && performance.now() - s.last < 1000)) return;
  s.due = false;
  s.running = true;
  s.last = performance.now();
  FS.syncfs(false, (error) => {
    s.running = false;
    const o = window.offroad || (window.offroad = {});
    if (error) {
      s.due = true;  // tried again after the next second
      console.warn("The player's data could not be saved in the browser's storage: " + error);
    } else {
      o.storageSyncs = (o.storageSyncs || 0) + 1;
    }
    // Asked for during this one, while the page is going away: no frame will follow to start it.
    if (s.due && document.visibilityState === "hidden") _offroad_sync_storage_now();
  });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void offroad_sync_storage_now() { offroad_sync_storage(0, 1); }

namespace engine {

void SyncPlayerStorage(bool wrote, bool now) { offroad_sync_storage(wrote ? 1 : 0, now ? 1 : 0); }

}  // namespace engine
