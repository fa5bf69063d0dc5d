#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/scene/AssetDelivery.h"

namespace engine::AssetDelivery {

// The page (web/page.js) fetches the packages and reports them in window.offroad.packages:
// name -> {loaded, total, ready, error}.
bool Complete() {
  return EM_ASM_INT({
           const p = window.offroad && window.offroad.packages;
           if (!p) return 0;
           return Object.values(p).every((k) => k.ready) ? 1 : 0;
         }) != 0;
}

float Progress() {
  return static_cast<float>(EM_ASM_DOUBLE({
    const p = window.offroad && window.offroad.packages;
    if (!p) return 0;
    let loaded = 0;
    let total = 0;
    for (const k of Object.values(p)) {
      if (k.ready) continue;
      loaded += k.loaded;
      total += k.total;
    }
    return total > 0 ? loaded / total : (Object.values(p).every((k) => k.ready) ? 1 : 0);
  }));
}

void Fetch(const std::string& package) {
  EM_ASM(
      {
        if (window.offroadPage) window.offroadPage.fetchPackage(UTF8ToString($0));
      },
      package.c_str());
}

bool Delivers(const std::string& path) {
  return EM_ASM_INT(
             {
               const files = window.offroadPage && window.offroadPage.packageFiles;
               return files && files.has(UTF8ToString($0)) ? 1 : 0;
             },
             path.c_str()) != 0;
}

std::optional<std::string> Failure() {
  // Reported once: the failed package is dropped, so that nothing waits for it any more. The
  // page's text is copied into memory the game frees.
  const std::uintptr_t copy = static_cast<std::uintptr_t>(EM_ASM_INT({
    const p = window.offroad && window.offroad.packages;
    const name = p && Object.keys(p).find((n) => p[n].error);
    if (!name) return 0;
    const error = p[name].error;
    delete p[name];
    return stringToNewUTF8(error);
  }));
  if (copy == 0) return std::nullopt;
  std::unique_ptr<char, decltype(&std::free)> text(reinterpret_cast<char*>(copy), &std::free);
  return std::string(text.get());
}

}  // namespace engine::AssetDelivery
