#include "app/RegisterTypes.h"

#include "app/DemoTicker.h"
#include "platform/ui/UiTypes.h"

void RegisterAllTypes() {
  engine::RegisterUiTypes();
  RegisterAppTypes();
}
