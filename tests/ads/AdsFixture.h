/*
 * Gives each advert test a fresh engine on a fixed clock, with scripted networks that record calls
 * and answer as the test directs. A test builds a manager, hangs units on it, steps the engine and
 * then reads the recorded calls or the console text.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsTypes.h"
#include "ads/LocalDate.h"
#include "ads/LumoManager.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/ads/ScriptedSecondNetwork.h"
#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTypes.h"

// An engine on the fixed 60 Hz clock with the scripted SDK and second network installed.
class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() {
    engine::RegisterUiTypes();
    RegisterAdsTypes();
    LocalDate::SetTodayForTests("01/03/2024");
    engine::SetUpEngine(eng);
  }
  // The date override is static and would outlast this fixture, so it is lifted before the next
  // test.
  ~AdsFixture() override { LocalDate::SetTodayForTests(std::nullopt); }

  // A manager on its own object, with a console; nothing is requested before the first frame.
  LumoManager* MakeManager(bool testMode = false) {
    engine::GameObject* object = engine::GameObject::Create("Ads");
    LumoManager* manager = object->AddComponent<LumoManager>();
    manager->TestMode = testMode;
    console = engine::GameObject::Create("Console", object)->AddComponent<engine::Text>();
    manager->ConsoleText = console;
    return manager;
  }

  // Makes the unit on a child object only; the test must still put it in the manager's matching
  // list or field.
  template <class Unit>
  Unit* AddUnit(LumoManager* manager, const std::string& name) {
    return engine::GameObject::Create(name, &manager->gameObject())->AddComponent<Unit>();
  }

  size_t Count(const std::string& call) const { return sdk->CallTexts(call).size(); }
  std::string ConsoleText() const { return console ? console->text : std::string(); }

  // Declared first, so it is destroyed last, after both scopes below have ended.
  engine::Engine eng{std::make_unique<engine::FixedStepClock>(1.0 / 60)};
  std::shared_ptr<engine::ads::ScriptedAdsSdk> sdk = std::make_shared<engine::ads::ScriptedAdsSdk>();
  std::shared_ptr<engine::ads::ScriptedSecondNetwork> network =
      std::make_shared<engine::ads::ScriptedSecondNetwork>();
  engine::ads::ScopedSdk scopedSdk{sdk};
  engine::ads::ScopedSecondNetwork scopedNetwork{network};
  engine::Text* console = nullptr;
};
