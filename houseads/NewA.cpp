#include "houseads/NewA.h"

#include "houseads/NewAd.h"
#include "platform/core/Log.h"
#include "platform/ui/Controls.h"

void NewA::Describe(engine::TypeBuilder<NewA>& t) {
  t.Field("AdType", &NewA::AdType)
      .Field("UserChild", &NewA::UserChild)
      .Field("RandomAds", &NewA::RandomAds)
      .Field("adindex", &NewA::adindex)
      .Field("refreshRate", &NewA::refreshRate)
      .Field("UseAdsPriority", &NewA::UseAdsPriority)
      .Field("PriorityIndex", &NewA::PriorityIndex)
      .Field("slaves", &NewA::slaves)
      .Op("OnClickListener", &NewA::OnClickListener)
      .Op("RegisterThis", &NewA::RegisterThis);
}

void NewA::Start() {
  engine::Image* found = nullptr;
  if (UserChild) {
    if (!gameObject().children().empty()) gameObject().children().front()->SetActive(true);
    found = gameObject().GetComponentInChildren<engine::Image>();
  } else {
    found = GetComponent<engine::Image>();
  }
  if (found) {
    UiImage = found;
    engine::Button* button = found->gameObject().GetComponent<engine::Button>();
    if (!button) button = found->gameObject().AddComponent<engine::Button>();
    engine::Ref<NewA> self(this);
    button->onClick.AddListener([self] {
      if (NewA* slot = self.Get()) slot->OnClickListener();
    });
  } else {
    engine::Debug::LogWarning("NewA: " + gameObject().Path() + " has no image to show house ads in");
  }
  if (ads.empty()) {
    RegisterThis();
    InvokeRepeating("RegisterThis", refreshRate, refreshRate);
  } else {
    // SetAdDetails can run before Start; its SetUi then had no image to fill, so the display is
    // set up again here.
    SetUi();
  }
}

void NewA::SetAdDetails(const std::vector<AdObject>& details) {
  // Set even for an empty list, so a slot whose kind has no ads stops polling too.
  isRegistered = true;
  ads = details;
  SetUi();
}

void NewA::RegisterThis() {
  if (isRegistered) {
    CancelInvoke("RegisterThis");
    return;
  }
  if (NewAd* manager = NewAd::FindInLoadedScenes()) manager->RegisterAdObject(this);
}

std::mt19937& NewA::Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

void NewA::SetUi() {
  const int count = static_cast<int>(ads.size());
  if (UiImage) UiImage->SetEnabled(true);
  if (RandomAds) {
    if (count == 0) return;
    int i = std::uniform_int_distribution<int>(0, count - 1)(Random());
    if (UseAdsPriority) {
      UseAdsPriority = false;
      i = PriorityIndex;
    }
    LinkIndex = i;
    const bool inRange = i >= 0 && i < count;
    if (inRange && UiImage) UiImage->sprite = ads[i].adImage;
    if (AdType == AdTypes::Banner250x350 && !slaves.empty()) {
      int j = LinkIndex;
      for (const auto& slave : slaves) {
        j = ((j + 1) % count + count) % count;
        if (NewASlave* s = slave.Get()) s->SetAd(ads[j]);
      }
    }
    StartRotation();
  } else {
    LinkIndex = adindex;
    if (adindex >= 0 && adindex < count && UiImage) UiImage->sprite = ads[adindex].adImage;
  }
}

// One rotation per slot: a slot fed again restarts it instead of running a second one. A step
// sequence runs only on an active object, and stops when the object goes inactive: a slot fed or
// shown while hidden (the title screen's slot while the garage is up) starts it when it shows.
void NewA::StartRotation() {
  if (rotation_) StopRoutine(rotation_);
  rotation_ = 0;
  if (gameObject().activeInHierarchy()) rotation_ = StartRoutine(Shuffle());
}

void NewA::OnEnable() {
  if (RandomAds && isRegistered && !ads.empty()) StartRotation();
}

void NewA::OnDisable() { rotation_ = 0; }

engine::Routine NewA::Shuffle() {
  co_await engine::Wait(refreshRate);
  // Cleared first, or SetUi would stop the very routine that is calling it.
  rotation_ = 0;
  if (!ads.empty()) SetUi();
}

void NewA::OnClickListener() {
  if (LinkIndex >= 0 && LinkIndex < static_cast<int>(ads.size())) ads[LinkIndex].GoToAppLink();
}
