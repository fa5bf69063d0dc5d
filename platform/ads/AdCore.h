#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/RequestConfiguration.h"

namespace engine::ads {

class AdCore;

// What an SDK does when a unit calls an ad object. Every call comes on the main thread.
class AdBackend {
 public:
  virtual ~AdBackend() = default;
  virtual void Load(const std::shared_ptr<AdCore>& ad, const AdRequest& request) = 0;
  // `wasLoaded`: the ad held a loaded, not yet shown advert when Show was called.
  virtual void Show(const std::shared_ptr<AdCore>& ad, bool wasLoaded) = 0;
  virtual void Hide(const std::shared_ptr<AdCore>& ad) = 0;
  // Runs once per ad, at its explicit Destroy or when its owner lets go of it.
  virtual void Destroyed(const AdCore& ad) = 0;
  // A call on an ad that is already destroyed; it has no effect.
  virtual void Ignored(const AdCore& ad, std::string_view operation) = 0;
};

// The events an SDK raises, in format-neutral terms. Each ad class names them as its format
// does: Opened is "opening" for banners and interstitials and "presented" for app-open and
// rewarded-interstitial ads; Closed is "closed" or "dismissed"; FailedToShow is "failed to show"
// or "failed to present".
enum class AdSignal { Loaded, FailedToLoad, Opened, Closed, FailedToShow, EarnedReward, Paid };

std::string_view ToString(AdSignal signal);

struct AdSignalData {
  AdSignal Signal = AdSignal::Loaded;
  AdError Error;
  Reward EarnedReward;
  AdValue Value;
};

// Where a banner view sits: at a named position, or with its top-left corner at X, Y.
struct BannerPlacement {
  AdSize Size;
  std::optional<AdPosition> Position;
  int X = 0;
  int Y = 0;
};

// The state and events of one ad object, shared by its owning ad class (strong) and by the SDK
// (weak). The SDK never touches it off the main thread: it posts signals with PostSignal, and a
// signal whose ad is gone or destroyed by the time it runs is dropped.
class AdCore : public std::enable_shared_from_this<AdCore> {
 public:
  AdCore(std::shared_ptr<AdBackend> backend, AdId id, AdFormat format, std::string adUnitId);
  AdCore(const AdCore&) = delete;
  AdCore& operator=(const AdCore&) = delete;

  AdId Id() const { return id_; }
  AdFormat Format() const { return format_; }
  const std::string& AdUnitId() const { return adUnitId_; }
  bool Loaded() const { return loaded_; }
  bool Destroyed() const { return destroyed_; }
  // A full-screen advert shown from a loaded state that has neither closed nor failed to show.
  bool OnScreen() const { return onScreen_; }

  // Banner views only.
  BannerPlacement Placement;
  bool Visible = true;

  // Set by the show of a rewarded interstitial; called when the reward is earned.
  std::function<void(const Reward&)> RewardCallback;

  AdEvent<> OnLoaded;
  AdEvent<const AdError&> OnFailedToLoad;
  AdEvent<> OnOpened;
  AdEvent<> OnClosed;
  AdEvent<const AdError&> OnFailedToShow;
  AdEvent<const Reward&> OnEarnedReward;
  AdEvent<const AdValue&> OnPaid;
  // Raised after the close or the failed show of an advert that was on screen.
  AdEvent<> OnLeftScreen;

  // Operations of the owning ad class; they go to the backend unless the ad is destroyed.
  void Load(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  // Main thread only: applies the signal to the state and raises its event.
  void Raise(const AdSignalData& data);

 private:
  std::shared_ptr<AdCore> Self();

  std::shared_ptr<AdBackend> backend_;
  AdId id_;
  AdFormat format_;
  std::string adUnitId_;
  bool loaded_ = false;
  bool destroyed_ = false;
  bool onScreen_ = false;
};

std::shared_ptr<AdCore> MakeAdCore(std::shared_ptr<AdBackend> backend, AdId id, AdFormat format,
                                   std::string adUnitId);

// Hands a signal to the main thread; callable from any thread.
void PostSignal(std::weak_ptr<AdCore> ad, AdSignalData data);

}  // namespace engine::ads
