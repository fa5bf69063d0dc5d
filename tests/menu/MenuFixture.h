#pragma once
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "menu/LevelIconController.h"
#include "menu/Loadiing.h"
#include "menu/MenuManager.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/ads/ScriptedSecondNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/ScopedPlayerStore.h"
#include "platform/ui/Controls.h"
#include "tests/support/TempFolder.h"

// A small menu scene written as data and loaded the way the game loads scenes, on the fixed
// 60 Hz clock, against a fresh in-memory store and the scripted ads SDK:
//   Ads                      LumoManager with a rewarded unit "rv" and an app-open unit "oa"
//   Garage3D/Model1..3       the garage models (1 shown)
//   Canvas/MainMenu          Canvas/Garage/1..3 (cards; 2 and 3 locked at 500 and 750)
//   Canvas/LevelMap/Level1..25 (Open, LockMark, BestTime, Stars/Star1..3; par times 60 and 80 s)   Canvas/Loading (Bar, Percent)   Canvas/Coins
//   Menu                     MenuManager
// A second scene "Game" (one object "GameRoot") is what the loading panel loads.
class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture();
  ~MenuFixture() override;

  static nlohmann::json MenuDocument();
  // Writes the document as scene `name` into the fixture's scenes folder.
  void WriteScene(const std::string& name, const nlohmann::json& document);
  // Loads the menu scene (the document given, or the fixture's own) and runs its first frame.
  void LoadMenu(const nlohmann::json& document = MenuDocument());

  engine::GameObject* Object(const std::string& path) const;
  template <class T>
  T* Get(const std::string& path) const {
    engine::GameObject* o = Object(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  MenuManager* Menu() const { return Get<MenuManager>("Menu"); }
  bool Active(const std::string& path) const;
  std::string CoinsLabel() const;

  // Presses and releases the pointer at the middle of the control's rectangle, as a player does;
  // false when nothing pressable is there.
  bool Click(const std::string& path);
  void Frames(int n) { engine_->RunFrames(n); }
  // Steps frames until `done` holds or 10 s of real time have passed (a background load runs on
  // another thread); returns whether it holds.
  bool StepUntil(const std::function<bool()>& done);

  engine::ScopedPlayerStore store_;
  TempFolder folder_;
  std::shared_ptr<engine::ads::ScriptedAdsSdk> sdk_ = std::make_shared<engine::ads::ScriptedAdsSdk>();
  engine::ads::ScopedSdk scopedSdk_{sdk_};
  engine::ads::ScopedSecondNetwork scopedNetwork_{std::make_shared<engine::ads::ScriptedSecondNetwork>()};
  std::unique_ptr<engine::Engine> engine_;
  engine::LogCapture log_;
};
