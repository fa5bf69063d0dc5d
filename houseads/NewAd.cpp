#include "houseads/NewAd.h"

#include <algorithm>
#include <chrono>

#include "build_settings.h"
#include "houseads/FeedDecoder.h"
#include "houseads/NewAdTimer.h"
#include "houseads/NewCrypt.h"
#include "houseads/UrlEncoding.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/SpriteFactory.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/SceneManager.h"

engine::Ref<NewAd> NewAd::adsManager;
engine::Ref<NewAd> NewAd::singleton;
NewAd::FetchLimits NewAd::fetchLimits;

void NewAd::Describe(engine::TypeBuilder<NewAd>& t) {
  t.Field("fileUrl", &NewAd::fileUrl)
      .Field("fullscreenCanvas", &NewAd::fullscreenCanvas)
      .Field("fullscreenNewA", &NewAd::fullscreenNewA)
      .Op("ShowFullScreen", &NewAd::ShowFullScreen);
}

void NewAd::Awake() {
  // A second manager, such as one from a scene loaded again, removes itself before it can start
  // another fetch.
  if (NewAd* registered = singleton.Get(); registered && registered != this) {
    engine::Destroy(&gameObject());
    return;
  }
  singleton = this;
  engine::DontDestroyOnLoad(&gameObject());
  adsManager = this;
  RequestAd();
}

void NewAd::OnDestroy() {
  // A duplicate destroyed by Awake is not the registered manager, so its end leaves both
  // references alone.
  if (singleton.Get() == this) singleton = nullptr;
  if (adsManager.Get() == this) adsManager = nullptr;
}

NewAd* NewAd::FindInLoadedScenes() { return engine::FindObjectOfType<NewAd>(); }

void NewAd::RequestAd() {
  adFetched = false;
  const auto address = NewCrypt::Decrypt(fileUrl);
  const auto uri =
      address ? ResolveFeedAddress(*address, engine::SceneManager::AssetsFolder().string()) : std::nullopt;
  if (!uri) {
    // An address that does not decrypt, or a file address that would leave the assets
    // folder, cannot be reached: the fetch fails as a download would.
    if (address) engine::Debug::LogWarning("NewAd: the feed address is not a usable file address");
    isError = true;
    return;
  }
  StartRoutine(GetRequest(*uri));
}

engine::Routine NewAd::GetRequest(std::string uri) {
  engine::HttpOptions options;
  options.totalTimeout = std::chrono::milliseconds(static_cast<long long>(fetchLimits.timeoutSeconds * 1000));
  options.connectTimeout = std::min(options.connectTimeout, options.totalTimeout);
  options.maxBodyBytes = fetchLimits.maxBodyBytes;
  request_ = engine::Http().Get(uri, options);
  while (!request_->IsDone()) co_await engine::NextFrame();
  const engine::HttpResult& result = request_->Result();
  if (result.networkError || result.httpError) {
    isError = true;
  } else {
    isError = false;
    const std::string text = FeedDecoder::ReadBody(result.body);
    request_.reset();
    DecryptAndProceed(text);
  }
  request_.reset();
}

void NewAd::DecryptAndProceed(const std::string& str) {
  const auto items = FeedDecoder::SplitItems(str);
  for (size_t i = 0; i < items.size(); ++i) {
    std::string why;
    auto item = FeedDecoder::DecodeItem(items[i], why);
    // Ads decoded before the stop stay in AdObjects and can still be asked for, but the direct
    // feed of the full-screen slot below is skipped. A stop at item 0 leaves adFetched false.
    if (!item) {
      engine::Debug::LogWarning("NewAd: the feed stops at item " + std::to_string(i) + ": " + why);
      return;
    }
    const auto bundleid = NewCrypt::Decrypt(item->encryptedId);
    AdObject ad;
    ad.texture2d = LoadPNG(item->imageBytes);
    ad.adImage = LoadSprite(ad.texture2d);
    // A store id that does not decrypt gives an ad without a link.
    ad.appUrl = bundleid ? LoadUrl(*bundleid) : std::string();
    ad.bundleId = bundleid.value_or("");
    ad.AdType = LoadAdType(item->kind);
    AdObjects.push_back(std::move(ad));
    adFetched = true;
  }
  std::vector<AdObject> fullScreen;
  for (const AdObject& ad : AdObjects)
    if (ad.AdType == AdTypes::FullScreen) fullScreen.push_back(ad);
  if (fullScreen.empty()) return;
  if (NewA* slot = fullscreenNewA.Get()) slot->SetAdDetails(fullScreen);
}

std::string NewAd::GetBetween(const std::string& content, const std::string& startString,
                              const std::string& endString) {
  std::string_view between;
  FeedDecoder::FindBetween(content, startString, endString, between);
  return std::string(between);
}

engine::TexturePtr NewAd::LoadPNG(std::span<const std::uint8_t> bytes) {
  return std::make_shared<const engine::Texture>(engine::LoadPng(bytes));
}

engine::SpritePtr NewAd::LoadSprite(const engine::TexturePtr& texture) {
  const engine::Rect whole{0, 0, static_cast<float>(texture ? texture->width : 0),
                           static_cast<float>(texture ? texture->height : 0)};
  engine::Result<engine::SpritePtr> sprite = engine::CreateSprite(texture, whole, engine::Vector2{0.5f, 0.5f}, 100.0f);
  return sprite ? *sprite : nullptr;
}

std::string NewAd::LoadUrl(const std::string& bundleid) {
  return std::string("https://") + build_settings::kStoreHost +
         "/store/apps/details?id=" + PercentEncode(bundleid);
}

AdTypes NewAd::LoadAdType(const std::string& adtype) {
  if (adtype == "#BN") return AdTypes::Banner250x350;
  if (adtype == "#FS") return AdTypes::FullScreen;
  // Also reached by an item without a kind field, whose kind text is empty.
  return AdTypes::Icon200x200;
}

void NewAd::RegisterAdObject(NewA* slot) {
  if (!slot) return;
  if (isError) {
    slot->gameObject().SetActive(false);
    return;
  }
  // The slot stays unregistered, so its repeating RegisterThis asks again later.
  if (!adFetched) return;
  SycAdObjects(slot);
}

void NewAd::SycAdObjects(NewA* slot) {
  if (AdObjects.empty()) return;
  const AdTypes kind = slot->AdType;
  // A kind outside the enum's three values leaves the slot unfed and unregistered.
  if (kind != AdTypes::FullScreen && kind != AdTypes::Banner250x350 && kind != AdTypes::Icon200x200) return;
  std::vector<AdObject> ofKind;
  for (const AdObject& ad : AdObjects)
    if (ad.AdType == kind) ofKind.push_back(ad);
  slot->SetAdDetails(ofKind);
}

void NewAd::ShowFullScreen() {
  engine::Canvas* canvas = fullscreenCanvas.Get();
  if (!adFetched) {
    if (canvas) canvas->SetEnabled(false);
    return;
  }
  NewAdTimer* timer = NewAdTimer::Instance.Get();
  // Locked before the page is shown, because the end of an earlier countdown leaves the button
  // pressable.
  if (timer) timer->SetCloseButtonInteractable(false);
  if (canvas) canvas->SetEnabled(true);
  if (timer) {
    if (timer->timeText) timer->timeText->gameObject().SetActive(true);
    timer->timerIsRunning = true;
  }
}
