/*
 * Simulates an ad network as a small state machine on the clock passed to Update. Initialize sets
 * the time of the first attempt; an attempt that fills makes the network ready, and one that does
 * not sets a retry. Show uses up the readiness, and closing the ad sets the next attempt.
 */
#include "platform/ads/SimulatedSecondNetwork.h"

#include <utility>

namespace engine::ads {

SimulatedSecondNetwork::SimulatedSecondNetwork(SimulatedSecondNetworkSettings settings, std::uint32_t seed,
                                               RecordFn record)
    : settings_(settings), random_(seed), record_(std::move(record)) {}

void SimulatedSecondNetwork::Initialize(std::string_view gameId) {
  if (!gameId_.empty()) {
    record_("second_network.initialize " + std::string(gameId) + " ignored: already initialised");
    return;
  }
  gameId_ = std::string(gameId);
  record_("second_network.initialize " + gameId_);
  nextAttemptAt_ = now_ + settings_.ReadyAfterSeconds;
}

void SimulatedSecondNetwork::Show() {
  if (!ready_) {
    record_("second_network.show ignored: not ready");
    return;
  }
  ready_ = false;
  showEndsAt_ = now_ + settings_.ShowSeconds;
  record_("second_network.show");
}

// Reached from Update when the show time is over, or from a caller earlier; either way the retry
// delay counts from the close.
bool SimulatedSecondNetwork::CloseAd() {
  if (!showEndsAt_) return false;
  showEndsAt_.reset();
  record_("second_network ad closed");
  nextAttemptAt_ = now_ + settings_.RetrySeconds;
  return true;
}

void SimulatedSecondNetwork::Attempt() {
  // Cleared first, so after a fill no further attempt is due until an ad has been shown and
  // closed.
  nextAttemptAt_.reset();
  if (std::uniform_real_distribution<double>(0, 1)(random_) < settings_.FillRate) {
    ready_ = true;
    record_("second_network ready");
  } else {
    nextAttemptAt_ = now_ + settings_.RetrySeconds;
    record_("second_network no fill");
  }
}

void SimulatedSecondNetwork::Update(double now) {
  if (now > now_) now_ = now;
  // Closing comes before the attempt, so with a retry delay of 0 both happen in one Update.
  if (showEndsAt_ && now_ >= *showEndsAt_) CloseAd();
  if (nextAttemptAt_ && now_ >= *nextAttemptAt_) Attempt();
}

}  // namespace engine::ads
