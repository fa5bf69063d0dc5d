/*
 * Holds the table of level themes and the lookups over it. The table gives each theme its relief,
 * colours and props; friction, ground patch colour and weather are filled in from functions keyed
 * by the theme's name. That happens once, on first use, and everyone then shares the same
 * read-only list.
 */
#include "tools/leveltool/Theme.h"

namespace leveltool {
namespace {
// Declared ahead because WithFriction calls them before their definitions further down; both
// unnamed namespace blocks are the same namespace within this file.
float GroundFriction(const std::string& name);
Rgb GroundPatch(const std::string& name);
Weather WeatherOf(const std::string& name);
// Works on its own copy of the list and overwrites these three fields in each entry, so setting
// them in the table itself would have no effect.
std::vector<Theme> WithFriction(std::vector<Theme> themes) {
  for (Theme& t : themes) {
    t.friction = GroundFriction(t.name);
    t.groundPatch = GroundPatch(t.name);
    t.weather = WeatherOf(t.name);
  }
  return themes;
}
}  // namespace

// The static list is built on the first call and never changes afterwards, so references and
// pointers into it stay good while the program runs.
const std::vector<Theme>& AllThemes() {
  // Entries are filled by position and must follow the order of Theme's members: name, relief
  // style, relief height, feature size, octaves, the seven colours from lowGround to sky, props
  // per hectare, then the props. Swapping two colours or two numbers still compiles. A prop's last
  // number is its weight relative to its own theme's list: the desert's add up to 9, so a cactus
  // at 3 has a third of the share.
  static const std::vector<Theme> themes = WithFriction(std::vector<Theme>{
      {"desert",
       ReliefStyle::Dunes,
       10,
       120,
       3,
       {0.87f, 0.72f, 0.47f},
       {0.95f, 0.84f, 0.60f},
       {0.76f, 0.55f, 0.33f},
       {0.46f, 0.35f, 0.24f},
       {0.25f, 0.55f, 0.62f},
       {0.93f, 0.85f, 0.70f},
       {0.62f, 0.78f, 0.93f},
       4,
       {{"cactus", {0.30f, 0.52f, 0.25f}, 0.6f, 3.5f, 3},
        {"rock", {0.62f, 0.45f, 0.32f}, 1.5f, 1.4f, 2},
        {"dead_tree", {0.45f, 0.36f, 0.27f}, 0.8f, 3.0f, 1},
        {"dead_bush", {0.52f, 0.40f, 0.28f}, 1.0f, 1.0f, 3}}},
      {"forest",
       ReliefStyle::Rolling,
       14,
       110,
       4,
       {0.29f, 0.47f, 0.22f},
       {0.40f, 0.56f, 0.27f},
       {0.42f, 0.36f, 0.26f},
       {0.72f, 0.62f, 0.45f},
       {0.20f, 0.38f, 0.45f},
       {0.70f, 0.78f, 0.72f},
       {0.55f, 0.72f, 0.88f},
       14,
       {{"pine", {0.14f, 0.34f, 0.17f}, 1.6f, 9.0f, 5},
        {"oak", {0.25f, 0.45f, 0.18f}, 2.5f, 7.0f, 2},
        {"rock", {0.50f, 0.50f, 0.48f}, 1.2f, 1.2f, 1},
        {"log", {0.42f, 0.30f, 0.18f}, 1.0f, 0.8f, 1}}},
      {"mountain",
       ReliefStyle::Ridged,
       45,
       160,
       5,
       {0.42f, 0.48f, 0.32f},
       {0.62f, 0.62f, 0.60f},
       {0.45f, 0.42f, 0.40f},
       {0.82f, 0.72f, 0.50f},
       {0.22f, 0.40f, 0.55f},
       {0.78f, 0.82f, 0.88f},
       {0.50f, 0.66f, 0.90f},
       8,
       {{"boulder", {0.50f, 0.49f, 0.47f}, 2.2f, 2.0f, 4},
        {"pine", {0.16f, 0.32f, 0.20f}, 1.4f, 8.0f, 2},
        {"cairn", {0.60f, 0.58f, 0.55f}, 0.8f, 1.6f, 1}}},
      {"mud",
       ReliefStyle::Rolling,
       7,
       80,
       4,
       {0.36f, 0.32f, 0.20f},
       {0.42f, 0.45f, 0.24f},
       {0.33f, 0.27f, 0.19f},
       {0.68f, 0.60f, 0.45f},
       {0.22f, 0.30f, 0.30f},
       {0.66f, 0.66f, 0.60f},
       {0.60f, 0.66f, 0.70f},
       8,
       {{"willow", {0.35f, 0.48f, 0.24f}, 2.5f, 6.0f, 3},
        {"reeds", {0.55f, 0.55f, 0.30f}, 1.0f, 1.5f, 3},
        {"stump", {0.38f, 0.28f, 0.18f}, 0.7f, 0.8f, 1}}},
      {"snow",
       ReliefStyle::Drifts,
       18,
       130,
       4,
       {0.90f, 0.92f, 0.96f},
       {0.98f, 0.98f, 1.00f},
       {0.62f, 0.64f, 0.70f},
       {0.42f, 0.38f, 0.35f},
       {0.55f, 0.70f, 0.82f},
       {0.86f, 0.89f, 0.94f},
       {0.72f, 0.80f, 0.90f},
       8,
       {{"snow_pine", {0.22f, 0.36f, 0.30f}, 1.5f, 8.0f, 4},
        {"ice_rock", {0.70f, 0.76f, 0.84f}, 1.6f, 1.5f, 2},
        {"snowman", {0.97f, 0.97f, 0.99f}, 0.6f, 1.8f, 1}}},
      {"canyon",
       ReliefStyle::Ridged,
       35,
       140,
       4,
       {0.72f, 0.40f, 0.24f},
       {0.84f, 0.55f, 0.33f},
       {0.58f, 0.30f, 0.18f},
       {0.86f, 0.77f, 0.64f},
       {0.24f, 0.50f, 0.58f},
       {0.92f, 0.76f, 0.62f},
       {0.58f, 0.74f, 0.92f},
       4,
       {{"mesa_rock", {0.70f, 0.38f, 0.22f}, 3.0f, 4.0f, 3},
        {"shrub", {0.45f, 0.48f, 0.25f}, 0.9f, 1.0f, 2},
        {"cactus", {0.30f, 0.50f, 0.25f}, 0.6f, 3.0f, 1},
        {"dead_bush", {0.50f, 0.36f, 0.24f}, 1.0f, 1.0f, 2}}},
  });
  return themes;
}

namespace {
// Ground grip by theme, set beside the table so each entry above stays readable.
float GroundFriction(const std::string& name) {
  if (name == "desert") return 0.75f;
  if (name == "mud") return 0.65f;
  if (name == "snow") return 0.6f;
  if (name == "forest") return 0.85f;
  // Mountain and canyon land here, as would a new theme without a line of its own.
  return 0.9f;
}

// The colour broad patches of ground take on, as a multiplier of the ground's own.
Rgb GroundPatch(const std::string& name) {
  // Each channel is scaled separately: above 1 it brightens, below 1 it darkens, so the forest's
  // 1.25 red and 0.72 blue shift green ground towards yellow.
  if (name == "desert") return {0.93f, 0.84f, 0.74f};   // darker, redder sand
  if (name == "forest") return {1.25f, 1.06f, 0.72f};   // dry yellow grass
  if (name == "mountain") return {0.84f, 0.9f, 0.82f};  // darker turf
  if (name == "mud") return {0.7f, 0.68f, 0.66f};       // wet mud
  if (name == "snow") return {0.86f, 0.91f, 1.0f};      // blue drift shade
  if (name == "canyon") return {1.1f, 0.88f, 0.76f};    // paler, redder rock dust
  return {1, 1, 1};
}

// Values go by position: sun colour, strength, elevation in degrees, sky light, then fog start and
// end in metres. An unknown name gets Weather's own defaults, so a new or misspelled theme still
// has light and fog but looks generic.
Weather WeatherOf(const std::string& name) {
  // A hard high sun through a dry haze; a softer one under the trees; grey overcast over
  // the mud; cold bright light on the snow; clear air and long views in the mountains; a
  // low warm sun raking the canyon walls.
  if (name == "desert") return {{1.0f, 0.94f, 0.8f}, 1.08f, 58, 0.42f, 120, 600};
  if (name == "forest") return {{1.0f, 0.95f, 0.85f}, 0.95f, 46, 0.5f, 80, 470};
  if (name == "mud") return {{0.92f, 0.92f, 0.9f}, 0.86f, 42, 0.62f, 60, 380};
  if (name == "snow") return {{0.94f, 0.97f, 1.0f}, 0.92f, 32, 0.55f, 70, 430};
  if (name == "mountain") return {{1.0f, 0.96f, 0.9f}, 1.0f, 48, 0.45f, 140, 650};
  if (name == "canyon") return {{1.0f, 0.84f, 0.64f}, 1.05f, 30, 0.42f, 110, 560};
  return {};
}
}  // namespace

// Matches the whole name, case included: "Desert" finds nothing. The result points into the shared
// list, so the caller must not delete it.
const Theme* FindTheme(std::string_view name) {
  for (const Theme& t : AllThemes())
    if (t.name == name) return &t;
  return nullptr;
}

// The separator is chosen while `names` is still empty for the first theme, so there is no leading
// comma; names come in table order, which puts mountain before mud.
std::string ThemeNames() {
  std::string names;
  for (const Theme& t : AllThemes()) names += (names.empty() ? "" : ", ") + t.name;
  return names;
}

}  // namespace leveltool
