#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Texture.h"

namespace engine {

// Something drawn in a canvas. With `raycastTarget` it catches pointer presses
// (and so blocks the controls beneath it).
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  static void Describe(TypeBuilder<Graphic>& t);
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite or a plain colour. A filled image shows `fillAmount` (0..1) of itself.
class Image : public Graphic {
 public:
  SpritePtr sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  bool preserveAspect = false;

  static void Describe(TypeBuilder<Image>& t);
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// With `bestFit` a text too wide for its box on one line is drawn smaller, down to
// `minFontSize`, so that it fits on one line instead of wrapping.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool bestFit = false;
  int minFontSize = 10;

  // Overrides the base default of true, so a press on a label falls to whatever lies beneath it
  // unless the flag is set again.
  Text() { raycastTarget = false; }
  static void Describe(TypeBuilder<Text>& t);
};

// These tables are written by hand and nothing ties them to the enums, so a new enumerator needs a
// row as well.
template <>
struct EnumNames<ImageType> {
  static constexpr std::pair<const char*, ImageType> values[] = {{"Simple", ImageType::Simple},
                                                                 {"Filled", ImageType::Filled}};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<const char*, FillMethod> values[] = {{"Horizontal", FillMethod::Horizontal},
                                                                  {"Vertical", FillMethod::Vertical},
                                                                  {"Radial360", FillMethod::Radial360}};
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<const char*, TextAnchor> values[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

// Sprite fields hold a path relative to the assets folder ("sprites/car.png").
template <>
struct FieldCodec<SpritePtr> {
  // Null clears the sprite; for a value of another kind than a string, Fail is called and `out` is
  // not assigned.
  static void Read(const nlohmann::json& v, SpritePtr& out, FieldContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) return ctx.Fail("expected a sprite path, got " + JsonTypeName(v));
    // The cast has no run-time check, so the "sprite" kind must yield a Sprite.
    out = std::static_pointer_cast<const Sprite>(ctx.LoadAsset("sprite", v.get<std::string>()));
  }
};

}  // namespace engine
