/*
 * Ignores both flags, so callers can sync every frame unconditionally.
 */
#include "platform/store/StorageSync.h"

namespace engine {

void SyncPlayerStorage(bool, bool) {}

}  // namespace engine
