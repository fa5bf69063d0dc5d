/*
 * Registers six UI component types, each under its class name; their bases Graphic and Selectable
 * get no entry here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectLayout.h"

namespace engine {

void RegisterUiTypes() {
  RegisterType<Canvas>("Canvas");
  RegisterType<RectLayout>("RectLayout");
  RegisterType<Image>("Image");
  RegisterType<Text>("Text");
  RegisterType<Button>("Button");
  RegisterType<Toggle>("Toggle");
}

}  // namespace engine
