#pragma once
#include <memory>
#include <string_view>

namespace engine::ads {

// The second ad network, used through its default placement only. Main thread only.
class SecondAdNetwork {
 public:
  virtual ~SecondAdNetwork() = default;

  // The game id is a build setting (build_settings::kSecondNetworkGameId), passed by the caller.
  virtual void Initialize(std::string_view gameId) = 0;
  // Whether the default placement has an advert ready to show now.
  virtual bool IsReady() const = 0;
  // Shows the default placement's advert and returns at once; nothing reports how it went.
  virtual void Show() = 0;
};

// The network the game talks to: the one installed with SetSecondNetwork, or, while none is, a
// scripted network that is never ready.
SecondAdNetwork& SecondNetwork();
void SetSecondNetwork(std::shared_ptr<SecondAdNetwork> network);

class ScopedSecondNetwork {
 public:
  explicit ScopedSecondNetwork(std::shared_ptr<SecondAdNetwork> network);
  ~ScopedSecondNetwork();
  ScopedSecondNetwork(const ScopedSecondNetwork&) = delete;
  ScopedSecondNetwork& operator=(const ScopedSecondNetwork&) = delete;

 private:
  std::shared_ptr<SecondAdNetwork> previous_;
};

}  // namespace engine::ads
