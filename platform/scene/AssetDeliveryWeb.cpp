#include <emscripten.h>

#include "platform/scene/AssetDelivery.h"

namespace engine::AssetDelivery {

// The page (web/page.js) fetches the levels' package and reports it in window.offroad.levels.
bool Complete() {
  return EM_ASM_INT({
           const l = window.offroad && window.offroad.levels;
           return l && l.ready ? 1 : 0;
         }) != 0;
}

float Progress() {
  return static_cast<float>(EM_ASM_DOUBLE({
    const l = window.offroad && window.offroad.levels;
    if (!l) return 0;
    if (l.ready) return 1;
    return l.total > 0 ? l.loaded / l.total : 0;
  }));
}

}  // namespace engine::AssetDelivery
