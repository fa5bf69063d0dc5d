#pragma once
#include <vector>

#include "ads/AlternateUnits.h"

namespace alternates {

// What a failed alternate leaves the rotation at.
enum class AfterFailure {
  Stays,    // the main unit has loaded: the rotation stays at the failed entry
  Next,     // moved on to a later entry
  Wrapped,  // moved past the last entry, back to the first: a whole pass has failed
};

// The turn-taking of a main unit's alternates, the same in every format: whose turn it is, whether
// the main unit's own ad has loaded, and a request for an alternate made before the units exist.
// What a format does at the end of a pass, or once its main unit has loaded, stays with the unit.
// `Entry` is the unit class's AlternateClass; `loaded` is the entry's loaded flag.
template <class Entry>
class Rotation {
 public:
  explicit Rotation(bool Entry::*loaded) : loaded_(loaded) {}

  int current() const { return currentAlternate; }
  bool mainLoaded() const { return isMainLoaded; }
  void SetMainLoaded(bool value) { isMainLoaded = value; }
  // Back to the first entry.
  void Restart() { currentAlternate = 0; }

  // The unit whose turn it is, when it can be requested now. Null without entries, when the
  // unit is gone, or before the units exist: then the request is kept, if their making has
  // begun (`made`), and `UnitsMade` hands it back.
  auto* Due(std::vector<Entry>& entries, bool enabled, bool made) {
    using UnitPtr = decltype(entries.front().instence.Get());
    if (!enabled || entries.empty() || !gate_.Admit(made)) return UnitPtr{};
    return CurrentUnit(entries, currentAlternate);
  }
  // The units exist; true when a request was kept meanwhile and is to be made now.
  bool UnitsMade() { return gate_.Open(); }

  void Loaded(std::vector<Entry>& entries) { MarkCurrent(entries, currentAlternate, loaded_, true); }

  // The alternate whose turn it was failed: its entry is marked not loaded and, unless the main
  // unit has loaded, the turn passes to the next entry, wrapping after the last.
  AfterFailure Failed(std::vector<Entry>& entries) {
    if (entries.empty()) return AfterFailure::Stays;
    MarkCurrent(entries, currentAlternate, loaded_, false);
    if (isMainLoaded) return AfterFailure::Stays;
    currentAlternate = (currentAlternate + 1) % static_cast<int>(entries.size());
    return currentAlternate == 0 ? AfterFailure::Wrapped : AfterFailure::Next;
  }

 private:
  bool Entry::*loaded_;
  int currentAlternate = 0;
  bool isMainLoaded = false;
  RequestGate gate_;
};

// The interstitial formats' answer to a failed alternate: the next one is tried; a whole failed
// pass drops the alternates' ads, restarts the rotation and leaves the main unit to the
// scheduler's delayed retry (`retryLater`).
template <class Unit, class RetryLater>
void NextOrRetryLater(Unit& main, AfterFailure after, RetryLater retryLater) {
  if (after == AfterFailure::Next) main.RequestAlternate();
  if (after != AfterFailure::Wrapped) return;
  main.DestroyAlternates();
  retryLater();
}

// Drops the ads of the live alternate units of `entries`; the units themselves stay.
template <class Entry>
void DropAlternateAds(std::vector<Entry>& entries) {
  for (Entry& entry : entries)
    if (auto* unit = entry.instence.Get()) unit->DestroyInstence();
}

}  // namespace alternates
