#include "gameplay/AdPoints.h"

#include "ads/LumoManager.h"

namespace {

// The manager is reached through its Instance at every call: it survives scene loads, and a
// level started without one gets one made on demand.
class ManagerAdPoints final : public AdPoints {
 public:
  void ShowInterstitials() override {
    if (LumoManager* manager = LumoManager::Instance()) manager->ShowInterstitials();
  }
  void ShowOpenApp() override {
    if (LumoManager* manager = LumoManager::Instance()) manager->ShowOpenApp();
  }
  void ShowRewardConditional() override {
    if (LumoManager* manager = LumoManager::Instance()) manager->ShowRewardConditional();
  }
};

AdPoints* installed = nullptr;

}  // namespace

AdPoints& AdPoints::Current() {
  static ManagerAdPoints manager;
  return installed ? *installed : manager;
}

ScopedAdPoints::ScopedAdPoints(AdPoints& points) : previous_(installed) { installed = &points; }

ScopedAdPoints::~ScopedAdPoints() { installed = previous_; }
