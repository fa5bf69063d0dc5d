#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "houseads/AdObject.h"
#include "houseads/NewA.h"
#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Canvas.h"

#include "platform/net/HttpClient.h"

// The house-ad feed manager: fetches the feed once per run, decodes it into ads and
// hands each slot the ads of its kind. Owns the full-screen house-ad page.
class NewAd : public engine::Component {
 public:
  std::string fileUrl;  // the feed address, in the encrypted text form
  engine::Ref<engine::Canvas> fullscreenCanvas;
  engine::Ref<NewA> fullscreenNewA;
  std::vector<AdObject> AdObjects;

  static engine::Ref<NewAd> adsManager;

  // Limits of the one fetch: a stalled server or an oversized body fails it.
  struct FetchLimits {
    double timeoutSeconds = 20;
    std::size_t maxBodyBytes = 32 * 1024 * 1024;
  };
  static FetchLimits fetchLimits;

  static void Describe(engine::TypeBuilder<NewAd>& t);
  void Awake() override;
  void OnDestroy() override;

  void RegisterAdObject(NewA* slot);
  void ShowFullScreen();
  void DecryptAndProceed(const std::string& str);
  std::string GetBetween(const std::string& content, const std::string& startString,
                         const std::string& endString);
  static engine::TexturePtr LoadPNG(std::span<const std::uint8_t> bytes);
  engine::SpritePtr LoadSprite(const engine::TexturePtr& texture);
  std::string LoadUrl(const std::string& bundleid);
  AdTypes LoadAdType(const std::string& adtype);

  // The manager a slot asks: the first active one in the loaded scenes.
  static NewAd* FindInLoadedScenes();

 private:
  void RequestAd();
  void SycAdObjects(NewA* slot);
  engine::Routine GetRequest(std::string uri);

  bool isError = false;
  bool adFetched = false;
  engine::HttpRequestPtr request_;
  static engine::Ref<NewAd> singleton;
};
