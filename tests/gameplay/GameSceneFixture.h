#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "RecordingAdPoints.h"
#include "gameplay/GameManager.h"
#include "gameplay/Timer.h"
#include "platform/core/Engine.h"
#include "platform/store/ScopedPlayerStore.h"
#include "tests/support/TempFolder.h"

// Loads the real level scene "Game" (or an edited copy of it) against a fresh in-memory store.
class GameSceneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Writes "vehicles" and "Level" before the scene loads; nullopt leaves the key absent.
  void StoreChoice(std::optional<int> vehicle, std::optional<int> level);
  // Loads assets/scenes/Game.json; fails the test when the scene is refused.
  void LoadGame();
  // Loads a copy of Game.json after `edit` has changed its document.
  void LoadEditedGame(const std::function<void(nlohmann::json&)>& edit);
  // Writes a scene file beside the copied Game.json (LoadEditedGame's folder).
  void WriteScene(const std::string& name, const nlohmann::json& document);
  // The test's scratch folder (made on first use, removed after the test), where the two above write.
  const std::filesystem::path& TempDir();

  static const nlohmann::json& SceneDocument();
  static nlohmann::json& ControllerData(nlohmann::json& document);

  engine::GameObject* Object(const std::string& path) const;
  engine::GameObject* Car(int n) const { return Object("Vehicles/Car" + std::to_string(n)); }
  engine::GameObject* LevelRoot(int n) const { return Object("Levels/Level" + std::to_string(n)); }
  engine::GameObject* Spawn(int n) const { return Object("SpawnPoints/Spawn" + std::to_string(n)); }
  Timer* CountDown() const;
  GameManager* Controller() const { return GameManager::instance.Get(); }

  // The level's ad points go here, not to an ad manager.
  RecordingAdPoints adCalls_;
  engine::ScopedPlayerStore store_;
  std::unique_ptr<engine::Engine> engine_;
  std::optional<TempFolder> tempFolder_;
};
