#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Result.h"

// The log file's name in the player's data folder (the run before is kept as "offroad.log.1").
inline constexpr const char* kLogFileName = "offroad.log";

namespace engine {
class GameWindow;
}
class AdsRuntime;
class AdsView;

// What a run of the game holds, window or headless: the player's store, the simulated ads
// SDK and its view, the engine, and the first scene loaded. Torn down in reverse order, so
// the ad units release their SDK objects before the SDK goes, and the store commits what the
// objects' destroy handlers wrote before it closes.
class GameSession {
 public:
  // Makes the engine with every subsystem in its frame slot (the window's drawing too, when
  // there is a window; null headless). Fails with the scene's or the ads settings' reason.
  static engine::Result<std::unique_ptr<GameSession>> Start(const CommandLine& cl,
                                                            std::unique_ptr<engine::Clock> clock,
                                                            engine::GameWindow* window);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::Engine& engine() { return *engine_; }
  AdsRuntime& ads() { return *ads_; }
  const std::string& scene() const { return scene_; }

 private:
  GameSession() = default;

  struct LogCloser {
    ~LogCloser();
  };
  struct StoreCloser {
    ~StoreCloser();
  };
  LogCloser log_;  // closes last: the store's closing lines are in the log file too
  StoreCloser store_;
  std::unique_ptr<AdsRuntime> ads_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<AdsView> adsView_;
  std::string scene_;
};
