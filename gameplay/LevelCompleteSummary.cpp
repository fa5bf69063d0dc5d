/*
 * Takes the clock and the coin balance at start, then polls the panel and writes the differences
 * when it appears.
 */
#include "gameplay/LevelCompleteSummary.h"

#include <cmath>
#include <string>

#include "gameplay/TwoDigits.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void LevelCompleteSummary::Describe(engine::TypeBuilder<LevelCompleteSummary>& t) {
  t.Field("panel", &LevelCompleteSummary::panel)
      .Field("coinsEarnedText", &LevelCompleteSummary::coinsEarnedText)
      .Field("timeTakenText", &LevelCompleteSummary::timeTakenText);
}

void LevelCompleteSummary::Start() {
  startedAt_ = engine::Time::time();
  coinsAtStart_ = Prefs::GetInt(PrefsKeys::Coins, 0);
}

// Written once, in the first frame the panel is up: the time stops there.
void LevelCompleteSummary::Update() {
  const bool up = panel && panel->activeInHierarchy();
  // shown_ latches the write while the panel stays up and clears once it is hidden, so a later
  // showing writes fresh figures.
  if (!up || shown_) {
    shown_ = shown_ && up;
    return;
  }
  shown_ = true;
  if (engine::Text* coins = coinsEarnedText.Get())
    coins->text = "Coins earned: +" + std::to_string(Prefs::GetInt(PrefsKeys::Coins, 0) - coinsAtStart_);
  if (engine::Text* time = timeTakenText.Get()) {
    // Rounded to whole seconds before the split, so 119.7 s becomes 120 and reads "02:00", never
    // "01:60".
    const long seconds = std::lround(engine::Time::time() - startedAt_);
    time->text = "Time: " + TwoDigits(static_cast<float>(seconds / 60)) + ":" +
                 TwoDigits(static_cast<float>(seconds % 60));
  }
}
