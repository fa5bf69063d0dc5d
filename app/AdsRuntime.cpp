/*
 * Loads the simulated ads SDK, installs it with its second network, and feeds its record to the
 * debug log. Load builds the object or passes the failure on; SdkClock then drives the SDK's time,
 * and the hooks from AttachTo log whatever the record has gained.
 */
#include "app/AdsRuntime.h"

#include "platform/ads/SimulatedAdsSdk.h"
#include "platform/ads/SimulatedSecondNetwork.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

engine::Result<std::unique_ptr<AdsRuntime>> AdsRuntime::Load() {
  std::string path = (engine::SceneManager::AssetsFolder() / "ads" / "simulated.json").string();
  auto loaded = engine::ads::SimulatedAdsSdk::FromFile(path);
  if (!loaded) return engine::Fail(loaded.error());
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<AdsRuntime>(new AdsRuntime(*loaded));
}

AdsRuntime::AdsRuntime(std::shared_ptr<engine::ads::SimulatedAdsSdk> sdk)
    : sdk_(std::move(sdk)),
      scopedSdk_(std::make_unique<engine::ads::ScopedSdk>(sdk_)),
      scopedNetwork_(std::make_unique<engine::ads::ScopedSecondNetwork>(sdk_->SecondNetwork())) {}

// The network goes first, then the SDK, the reverse of their installation.
AdsRuntime::~AdsRuntime() {
  scopedNetwork_.reset();
  scopedSdk_.reset();
}

engine::Subsystem AdsRuntime::SdkClock(engine::Engine& engine) {
  return {.run = [this, &engine] { sdk_->Update(engine.time().realTime); }};
}

void AdsRuntime::AttachTo(engine::Engine& engine) {
  engine.AddHook(engine::Engine::Phase::FrameEnd, [this] { LogNewRecordLines(); });
  // Catches record lines added after the last frame's end.
  engine.AddHook(engine::Engine::Phase::Shutdown, [this] { LogNewRecordLines(); });
}

void AdsRuntime::SetAutoClose(std::optional<double> seconds) { sdk_->SetAutoClose(seconds); }

void AdsRuntime::LogNewRecordLines() {
  auto record = sdk_->Record();
  // With 5 entries logged and 7 in the record, this writes entries 5 and 6.
  for (; recordLogged_ < record.size(); ++recordLogged_) LogLines("ads sdk: ", record[recordLogged_].Text);
}

void LogLines(const std::string& prefix, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Empty lines are dropped: "a\n\nb" logs two lines.
    if (end > start) engine::Debug::Log(prefix + text.substr(start, end - start));
    start = end + 1;
  }
}
