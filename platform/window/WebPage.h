#pragma once
#include <functional>

namespace engine {

// The browser build's side of its page (web/index.html, web/page.js). The page shows a loading
// bar until the game's first frame and reports its visibility; the game reports its frames as
// window.offroad = {frames, firstFrameMs, stopped}, so a test or the page waits on state.
//
// It also answers the page's questions (exported functions, each returning text, empty when the
// thing is not there), which the browser test uses to find and check what it plays:
//   offroad_control_centre("Canvas/MainMenu/Play"): "x y", a shown control's centre in the page's CSS
//     pixels (where a touch must land: the canvas may sit inside a phone's safe area);
//   offroad_object_state("Name"): "x y z yaw", the first active object of that name in world units
//     and degrees;
//   offroad_store_value("Coins"): the player store's value under a key, as text;
//   offroad_best_time("1"): the best time kept for a level, in seconds, any vehicle;
//   offroad_input_state(""): "held|up at X,Y" for the primary button, then each "finger ID@X,Y".
// and it takes the page's presses: offroad_press_back(), the phone's back button (Escape).
namespace WebPage {
// After each frame drawn; the first one also ends the page's loading bar.
void FrameShown(long long frames);
// The game has stopped (it asked to quit): the page says so.
void Stopped();
// Called with true when the page is hidden (another tab, the phone's home screen, the page being
// closed) and false when it is shown again.
void OnVisibility(std::function<void(bool hidden)> changed);
}  // namespace WebPage

}  // namespace engine
