/*
 * Sets the neighbouring Text once, on Awake; without a Text it does nothing.
 */
#include "menu/VersionText.h"

#include "build_settings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"

void VersionText::Awake() {
  if (auto* text = gameObject().GetComponent<engine::Text>()) text->text = std::string("v") + build_settings::kVersion;
}
