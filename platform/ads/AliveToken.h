#pragma once
#include <memory>
#include <utility>

namespace engine::ads {

// Held by an object that hands out callbacks (for example an ad unit passing a load completion
// to the SDK): a callback wrapped by Guard does nothing once the token is gone, so a late
// completion never reaches a destroyed object. Arguments of a dropped call are simply released.
class AliveToken {
 public:
  AliveToken() : alive_(std::make_shared<char>(0)) {}
  AliveToken(const AliveToken&) = delete;
  AliveToken& operator=(const AliveToken&) = delete;

  template <typename F>
  auto Guard(F callback) const {
    return [weak = std::weak_ptr<char>(alive_), callback = std::move(callback)](auto&&... args) mutable {
      if (weak.expired()) return;
      callback(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::shared_ptr<char> alive_;
};

}  // namespace engine::ads
