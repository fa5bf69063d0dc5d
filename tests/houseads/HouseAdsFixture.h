#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "houseads/HouseAdsTypes.h"
#include "houseads/NewA.h"
#include "houseads/NewAd.h"
#include "houseads/NewAdTimer.h"
#include "platform/core/Engine.h"
#include "platform/crypto/BuildPassPhrase.h"
#include "platform/image/PngEncoder.h"
#include "platform/net/HttpClient.h"
#include "platform/os/Os.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiTypes.h"
#include "tools/FeedTextEncoding.h"
#include "tools/FeedWriting.h"
#include "tests/support/PollUntil.h"

// A running engine with the house-ad page (canvas, full-screen slot, countdown and close
// button) and helpers that make real PNGs and encrypted feed texts.
class HouseAdsFixture : public ::testing::Test {
 protected:
  HouseAdsFixture() : eng(std::make_unique<engine::FixedStepClock>(1.0 / 60)) {
    engine::RegisterUiTypes();
    RegisterHouseAdsTypes();
    engine::Os::ClearRecordedUrls();
    NewAd::fetchLimits = {};
    engine::SetUpEngine(eng);
  }
  ~HouseAdsFixture() override { NewAd::fetchLimits = {}; }

  static std::vector<std::uint8_t> Png(int width, int height, std::uint8_t red) {
    engine::Texture t;
    t.width = width;
    t.height = height;
    t.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 0; i < t.pixels.size(); i += 4) t.pixels[i] = red;
    return *engine::EncodePng(t);
  }
  static std::string Encrypted(const std::string& text) {
    return *feedtool::EncodeFeedText(text, engine::BuildPassPhrase(), true);
  }
  // A feed item whose image is `width` pixels wide, so tests can tell the ads apart.
  static std::string Item(const std::string& kind, int width, const std::string& storeId) {
    return feedtool::WriteFeedItem(kind, Png(width, 4, 200), Encrypted(storeId));
  }

  // The manager with its page, fetching from `address` (plain; stored encrypted).
  NewAd* MakeManager(const std::string& address) {
    engine::GameObject* root = engine::GameObject::Create("HouseAds");
    root->SetActive(false);
    engine::GameObject* page = engine::GameObject::Create("Page", root);
    canvas = page->AddComponent<engine::Canvas>();
    engine::GameObject* slotObject = engine::GameObject::Create("FullScreenSlot", page);
    fullScreenImage = slotObject->AddComponent<engine::Image>();
    fullScreenSlot = slotObject->AddComponent<NewA>();
    fullScreenSlot->AdType = AdTypes::FullScreen;
    engine::GameObject* close = engine::GameObject::Create("Close", page);
    closeButton = close->AddComponent<engine::Button>();
    engine::GameObject* timerObject = engine::GameObject::Create("Countdown", page);
    countdownText = timerObject->AddComponent<engine::Text>();
    timer = timerObject->AddComponent<NewAdTimer>();
    timer->timeText = countdownText;
    timer->adCloseBtn = close;
    NewAd* manager = root->AddComponent<NewAd>();
    manager->fileUrl = Encrypted(address);
    manager->fullscreenCanvas = canvas;
    manager->fullscreenNewA = fullScreenSlot;
    root->SetActive(true);
    return manager;
  }

  NewA* MakeSlot(const std::string& name, AdTypes kind) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::Image>();
    NewA* slot = o->AddComponent<NewA>();
    slot->AdType = kind;
    return slot;
  }

  // Steps frames until `done` holds (the network answers in real time while the frames run on
  // the fixed clock); false if it never does.
  bool StepUntil(const std::function<bool()>& done) {
    return PollUntil(
        [&] {
          if (done()) return true;
          eng.Step();
          return false;
        },
        kPatience, std::chrono::microseconds(0));
  }

  static int Width(const AdObject& ad) { return ad.texture2d ? ad.texture2d->width : -1; }

  engine::Engine eng;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> fullScreenImage;
  engine::Ref<NewA> fullScreenSlot;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> countdownText;
  engine::Ref<NewAdTimer> timer;
};
