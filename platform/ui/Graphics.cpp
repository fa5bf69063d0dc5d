/*
 * Ties the fields of the drawable UI components to the string names they are described by, with
 * Image and Text each building on Graphic's description.
 */
#include "platform/ui/Graphics.h"

namespace engine {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(TypeBuilder<Image>& t) {
  // Graphic's fields come in through Inherit, so a field added to Graphic::Describe needs no
  // second entry here.
  t.Inherit<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("preserveAspect", &Image::preserveAspect);
}

void Text::Describe(TypeBuilder<Text>& t) {
  t.Inherit<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("bestFit", &Text::bestFit)
      .Field("minFontSize", &Text::minFontSize);
}

}  // namespace engine
