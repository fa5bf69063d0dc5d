#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/ads/AdTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Texture.h"
#include "platform/render/Overlays.h"

namespace engine::ads {
class SimulatedAdsSdk;
class SimulatedSecondNetwork;
struct SimulatedBanner;
struct SimulatedFullScreenAd;
}  // namespace engine::ads

// Draws the simulated SDK's adverts over the game: banner views at their size and place, and
// the full-screen advert that is up (the SDK's, or the second network's) as a "Test Ad" card.
// While a full-screen advert is up the game beneath stands still (its game time is held) and
// gets no presses, and a click on the card's close control closes the advert.
class AdsView {
 public:
  // The SDK's screen is a landscape phone this many units tall; its width follows the window.
  static constexpr int kScreenUnitsHigh = 412;

  explicit AdsView(engine::ads::SimulatedAdsSdk& sdk);
  ~AdsView();
  AdsView(const AdsView&) = delete;
  AdsView& operator=(const AdsView&) = delete;

  // Follows the window's size and blocks the UI at frame start; reads the close click after
  // the UI has had the frame's input (attach after engine::Input).
  void AttachTo(engine::Engine& engine);

  // A banner's place in pixels on a screen of `width` x `height` pixels.
  static engine::Rect BannerRect(const engine::ads::SimulatedBanner& banner, int width, int height);

 private:
  void FollowScreen();
  // The advert the card shows and its title, if one is up.
  std::optional<std::pair<engine::ads::SimulatedFullScreenAd, std::string>> AdOnScreen() const;
  void ReadCloseClick();
  void DrawBanners(engine::OverlayPainter& painter);
  void DrawFullScreen(engine::OverlayPainter& painter);

  engine::ads::SimulatedAdsSdk& sdk_;
  engine::Engine* engine_ = nullptr;
  std::shared_ptr<engine::ads::SimulatedSecondNetwork> secondNetwork_;
  engine::Overlays::Id bannerOverlay_ = 0, fullScreenOverlay_ = 0;
  int screenUnitsWide_ = 0;
  bool blocking_ = false;
  std::optional<engine::ads::AdId> rewardDueSaidFor_;  // the advert whose reward due was logged
};
