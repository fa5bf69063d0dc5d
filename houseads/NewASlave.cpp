/*
 * Shows the ad handed over by its slot and opens that ad on a tap. The image and button are looked
 * up in SetAd itself, so no earlier setup call is needed.
 */
#include "houseads/NewASlave.h"

#include "platform/core/Log.h"
#include "platform/ui/Controls.h"

void NewASlave::Describe(engine::TypeBuilder<NewASlave>& t) {
  t.Op("OnClickListener", &NewASlave::OnClickListener);
}

void NewASlave::SetAd(const AdObject& ad) {
  // Once an image is held this block is skipped, so later ads do not add a second click listener.
  if (!image) {
    engine::Image* found = GetComponent<engine::Image>();
    if (!found) {
      engine::Debug::LogWarning("NewASlave: " + gameObject().Path() + " has no image to show a house ad in");
      return;
    }
    image = found;
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) button = gameObject().AddComponent<engine::Button>();
    engine::Ref<NewASlave> self(this);
    button->onClick.AddListener([self] {
      if (NewASlave* slave = self.Get()) slave->OnClickListener();
    });
    found->SetEnabled(true);
  }
  adObject = ad;
  image->sprite = ad.adImage;
}

void NewASlave::OnClickListener() {
  if (adObject) adObject->GoToAppLink();
}
