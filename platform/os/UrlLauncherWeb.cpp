#include <emscripten.h>

#include "platform/os/UrlLauncher.h"

namespace engine {

// The URL (already checked to be plain http or https) opens in a new tab that cannot reach back
// into the game's page. With "noopener" the browser hands back no window, so a tab refused by a
// pop-up blocker cannot be told apart: only a page without window.open counts as a failure.
bool LaunchUrlOpener(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  return EM_ASM_INT(
             {
               if (typeof window === "undefined" || !window.open) return 0;
               window.open(UTF8ToString($0), "_blank", "noopener");
               return 1;
             },
             arguments.back().c_str()) != 0;
}

}  // namespace engine
