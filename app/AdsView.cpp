#include "app/AdsView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AdCard.h"
#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/ads/SimulatedSecondNetwork.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/OverlayPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace {

// Full-screen adverts cover everything the game draws, banners included.
constexpr int kBannerOrder = 1000;
constexpr int kFullScreenOrder = 2000;

bool Inside(const engine::Rect& r, engine::Vector2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

AdsView::AdsView(engine::ads::SimulatedAdsSdk& sdk) : sdk_(sdk), secondNetwork_(sdk.SecondNetwork()) {
  bannerOverlay_ = engine::Overlays::Add([this](engine::OverlayPainter& p) { DrawBanners(p); }, kBannerOrder);
  fullScreenOverlay_ =
      engine::Overlays::Add([this](engine::OverlayPainter& p) { DrawFullScreen(p); }, kFullScreenOrder);
}

AdsView::~AdsView() {
  engine::Overlays::Remove(bannerOverlay_);
  engine::Overlays::Remove(fullScreenOverlay_);
  if (blocking_) {
    engine::UiInput::SetBlocked(false);
    if (engine_) engine_->HoldGameTime(false);
  }
}

void AdsView::AttachTo(engine::Engine& engine) {
  engine_ = &engine;
  // After the ads SDK's slot, before the UI's: the UI is blocked while an advert is up, so a
  // click on the advert's close control never reaches the game beneath it.
  engine.AddHook(engine::Engine::Phase::FrameStart, [this] {
    FollowScreen();
    ReadCloseClick();
  });
}

void AdsView::FollowScreen() {
  const int w = std::max(1, engine::Canvas::screenWidth()), h = std::max(1, engine::Canvas::screenHeight());
  const int unitsWide = static_cast<int>(std::lround(static_cast<double>(w) * kScreenUnitsHigh / h));
  if (unitsWide != screenUnitsWide_) {
    screenUnitsWide_ = unitsWide;
    sdk_.SetScreenSize(unitsWide, kScreenUnitsHigh);
  }
  // Changed only on the edges, so that other code may block the UI for its own pages. On a
  // phone the advert's own screen covers the game, which stands still beneath it and loses its
  // touches: the countdown must not run while the player watches an advert.
  const auto shown = AdOnScreen();
  const bool up = shown.has_value();
  // Said once an advert, as its card turns to "Reward earned": closing from then on pays.
  if (shown && shown->first.RewardDue() && shown->first.Id != rewardDueSaidFor_) {
    rewardDueSaidFor_ = shown->first.Id;
    engine::Debug::Log("ads view: the " + shown->second + " advert's reward is due");
  }
  if (up != blocking_) {
    blocking_ = up;
    engine::UiInput::SetBlocked(up);
    if (engine_) engine_->HoldGameTime(up);
    if (up) engine::Input::ReleaseAll();
  }
}

std::optional<std::pair<engine::ads::SimulatedFullScreenAd, std::string>> AdsView::AdOnScreen() const {
  if (auto ad = sdk_.CurrentFullScreenAd()) return std::make_pair(*ad, AdFormatTitle(ad->Format));
  if (secondNetwork_ && secondNetwork_->IsShowing()) {
    engine::ads::SimulatedFullScreenAd ad;
    ad.AdUnitId = "game " + secondNetwork_->GameId();
    return std::make_pair(ad, std::string("Second Network"));
  }
  return std::nullopt;
}

void AdsView::ReadCloseClick() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  auto shown = AdOnScreen();
  if (!shown) return;
  const AdCardLayout layout = LayoutAdCard(engine::Canvas::screenWidth(), engine::Canvas::screenHeight());
  if (!Inside(layout.close, engine::Input::mousePosition())) return;
  const auto& [ad, title] = *shown;
  engine::Debug::Log(
      "ads view: closed the " + title + " advert" +
      (ad.Rewarded ? (ad.RewardDue() ? " after its countdown" : " before its countdown") : ""));
  if (sdk_.CurrentFullScreenAd())
    sdk_.CloseFullScreenAd();
  else
    secondNetwork_->CloseAd();
}

engine::Rect AdsView::BannerRect(const engine::ads::SimulatedBanner& banner, int /*width*/, int height) {
  const float s = static_cast<float>(height) / kScreenUnitsHigh;
  return {std::round(banner.X * s), std::round(banner.Y * s), std::round(banner.Width * s),
          std::round(banner.Height * s)};
}

void AdsView::DrawBanners(engine::OverlayPainter& painter) {
  for (const auto& banner : sdk_.Banners()) {
    if (!banner.OnScreen()) continue;
    const engine::Rect r = BannerRect(banner, painter.width(), painter.height());
    const float u = r.height / 50.0f;
    painter.FillRect(r, {0.96f, 0.97f, 0.99f, 1});
    painter.FillRect({r.x, r.y, std::max(4.0f, 6 * u), r.height}, {0.98f, 0.70f, 0.16f, 1});
    painter.OutlineRect(r, {0.55f, 0.58f, 0.65f, 1}, std::max(1.0f, u));
    const std::string size = std::to_string(banner.Width) + "x" + std::to_string(banner.Height);
    const float textPx = std::clamp(r.height * 0.34f, 10.0f, 40.0f);
    painter.DrawText("Test Ad \u00b7 " + size, {r.x + 12 * u, r.y, r.width - 24 * u, r.height}, textPx,
                     engine::TextAnchor::MiddleCenter, {0.16f, 0.18f, 0.24f, 1}, true);
  }
}

void AdsView::DrawFullScreen(engine::OverlayPainter& painter) {
  auto shown = AdOnScreen();
  if (!shown) return;
  const AdCardLayout layout = LayoutAdCard(painter.width(), painter.height());
  DrawAdCard(painter, shown->first, layout, Inside(layout.close, engine::Input::mousePosition()),
             shown->second);
}
