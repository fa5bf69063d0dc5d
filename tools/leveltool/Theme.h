#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace leveltool {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// How a theme's open ground rolls away from the track.
enum class ReliefStyle {
  Rolling,  // smooth hills (forest, mud)
  Dunes,    // long wind-blown ridges (desert)
  Ridged,   // sharp ridges and deep valleys (mountain, canyon)
  Drifts,   // soft, wide swells (snow)
};

struct PropKind {
  std::string name;  // "pine", "rock", ... (the mesh the scene fragment asks for)
  Rgb colour;
  float radius = 1;  // footprint on the ground, metres, before scaling
  float height = 2;  // metres, before scaling
  float weight = 1;  // relative share in the theme's scatter
};

// The light and air of a theme: the sun's colour, strength and height over the horizon,
// the sky light's strength, and where the fog starts and closes in.
struct Weather {
  Rgb sun{1.0f, 0.96f, 0.88f};
  float sunIntensity = 1;
  float sunElevation = 50;  // degrees
  float ambient = 0.45f;
  float fogStart = 90, fogEnd = 520;  // metres
};

// A place's look and lie of the land: the noise that shapes open ground, the colours
// of the terrain, road and water, the fog, and the props scattered beside the track.
struct Theme {
  std::string name;
  ReliefStyle relief = ReliefStyle::Rolling;
  float reliefHeight = 12;  // metres of noise relief at relief 1
  float featureSize = 90;   // metres between the largest hills
  int octaves = 4;
  Rgb lowGround, highGround, steepGround, road, water, fog, sky;
  float propsPerHectare = 6;  // scattered props at scatter 1
  std::vector<PropKind> props;
  float friction = 0.9f;  // of the ground under the tyres: sand, mud and snow give less
  Rgb groundPatch{1, 1, 1};
  Weather weather{};  // multiplies broad patches of the ground close up: dry grass, wet mud, drift shade
};

const std::vector<Theme>& AllThemes();
// nullptr when no theme has that name.
const Theme* FindTheme(std::string_view name);
// "desert, forest, ..." for messages.
std::string ThemeNames();

}  // namespace leveltool
