/*
 * Keeps a label in step with a stored counter by reading the value again on every update.
 */
#include "app/RewardTally.h"

#include "menu/Prefs.h"

void RewardTally::Describe(engine::TypeBuilder<RewardTally>& t) {
  t.Field("label", &RewardTally::label)
      .Field("PrefsKey", &RewardTally::PrefsKey)
      .Field("caption", &RewardTally::caption);
}

void RewardTally::Update() {
  engine::Text* text = label.Get();
  if (!text) return;
  std::string shown = caption + " " + std::to_string(Prefs::GetInt(PrefsKey, 0));
  // The label is written only when its text differs.
  if (text->text != shown) text->text = shown;
}
