/*
 * Keeps one process-wide slot for the ads SDK and one for the second network. The getters fill an
 * empty slot with a scripted object on first use, the setters replace what it holds, and the
 * scoped classes save and restore it.
 */
#include <memory>
#include <utility>

#include "platform/ads/AdsSdk.h"
#include "platform/ads/ScriptedAdsSdk.h"
#include "platform/ads/ScriptedSecondNetwork.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/core/Log.h"

namespace engine::ads {
namespace {

// A function-local static is built on first use, so static initialisation elsewhere may already
// call it.
std::shared_ptr<AdsSdk>& InstalledSdk() {
  static std::shared_ptr<AdsSdk> sdk;
  return sdk;
}

std::shared_ptr<SecondAdNetwork>& InstalledNetwork() {
  static std::shared_ptr<SecondAdNetwork> network;
  return network;
}

}  // namespace

AdsSdk& Sdk() {
  auto& sdk = InstalledSdk();
  if (!sdk) {
    Debug::LogWarning("Ads: no ads SDK is installed; using a scripted SDK that never fills");
    sdk = std::make_shared<ScriptedAdsSdk>();
  }
  return *sdk;
}

void SetSdk(std::shared_ptr<AdsSdk> sdk) { InstalledSdk() = std::move(sdk); }

// previous_ copies the slot before SetSdk overwrites it. An empty slot is saved as null, with no
// fallback made.
ScopedSdk::ScopedSdk(std::shared_ptr<AdsSdk> sdk) : previous_(InstalledSdk()) { SetSdk(std::move(sdk)); }
// Nested scopes must end in reverse order, or an older SDK is put back over a newer one.
ScopedSdk::~ScopedSdk() { SetSdk(std::move(previous_)); }

SecondAdNetwork& SecondNetwork() {
  auto& network = InstalledNetwork();
  if (!network) {
    Debug::LogWarning("Ads: no second ad network is installed; using one that is never ready");
    network = std::make_shared<ScriptedSecondNetwork>();
  }
  return *network;
}

void SetSecondNetwork(std::shared_ptr<SecondAdNetwork> network) { InstalledNetwork() = std::move(network); }

ScopedSecondNetwork::ScopedSecondNetwork(std::shared_ptr<SecondAdNetwork> network)
    : previous_(InstalledNetwork()) {
  SetSecondNetwork(std::move(network));
}
ScopedSecondNetwork::~ScopedSecondNetwork() { SetSecondNetwork(std::move(previous_)); }

}  // namespace engine::ads
