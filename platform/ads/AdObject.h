#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdCore.h"

namespace engine::ads {

// Base of the five ad classes. The unit that holds an ad object owns it: letting go of it (or
// replacing it) destroys it, and from then on none of its events reach anyone, even those
// already on their way to the main thread. Destroy() does the same while keeping the object,
// and may be called any number of times.
class AdObject {
 public:
  explicit AdObject(std::shared_ptr<AdCore> core) : core_(std::move(core)) {}
  virtual ~AdObject() { core_->Destroy(); }
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdId Id() const { return core_->Id(); }
  AdFormat Format() const { return core_->Format(); }
  const std::string& AdUnitId() const { return core_->AdUnitId(); }

  void Destroy() { core_->Destroy(); }
  bool IsDestroyed() const { return core_->Destroyed(); }

  // A full-screen advert shown and not yet closed (nor failed to show).
  bool IsOnScreen() const { return core_->OnScreen(); }
  // Raised once such an advert has left the screen.
  AdEvent<>& OnLeftScreen() { return core_->OnLeftScreen; }

 protected:
  AdCore& Core() const { return *core_; }

 private:
  std::shared_ptr<AdCore> core_;
};

}  // namespace engine::ads
