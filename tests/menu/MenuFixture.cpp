/*
 * Builds the menu scene as JSON, writes it to a temporary folder, loads it through the scene
 * manager and lets tests find, press and step what is in it. The free helpers return one JSON node
 * apiece, and MenuDocument joins them into the whole scene. Nodes refer to one another by path
 * from a root object, such as "Canvas/Garage/2/Buy", so renaming a node means changing the paths
 * that name it, here and in the tests. The constructor registers the component types and sets up
 * the engine before a scene is loaded.
 */
#include "tests/menu/MenuFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "ads/AdsTypes.h"
#include "menu/MenuTypes.h"
#include "platform/ads/ScriptedSecondNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/PollUntil.h"

using nlohmann::json;

namespace {

// In nlohmann's braced lists, a list made up of pairs that start with a string becomes an object
// and other lists become arrays. So {0, 0} is an array here, while the returned value is an
// object.
json Rect(json anchor, json size, json position = {0, 0}) {
  return {{"type", "RectLayout"},
          {"anchorMin", anchor},
          {"anchorMax", anchor},
          {"sizeDelta", size},
          {"anchoredPosition", position}};
}

json FullScreen() {
  return {{"type", "RectLayout"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

// A null arg leaves the key out altogether, for calls such as Play that take no argument.
json Call(const std::string& call, json arg = nullptr) {
  json c = {{"target", "Menu"}, {"component", "MenuManager"}, {"call", call}};
  if (!arg.is_null()) c["arg"] = arg;
  return c;
}

json ButtonObject(const std::string& name, json position, json onClick, json children = json::array(),
                  bool imageEnabled = true) {
  return {{"name", name},
          {"components",
           {Rect({0.5, 0.5}, {120, 60}, position),
            {{"type", "Image"}, {"enabled", imageEnabled}},
            {{"type", "Button"}, {"onClick", onClick}}}},
          {"children", children}};
}

json TextObject(const std::string& name, const std::string& text) {
  return {{"name", name}, {"components", {FullScreen(), {{"type", "Text"}, {"text", text}}}}};
}

// A vehicle card; a locked one has its price on a buy control and a lock over its Select control.
json Card(int number, int price) {
  const std::string card = "Canvas/Garage/" + std::to_string(number);
  json children = json::array();
  // A price of 0 makes an owned card: it gets no Lock and no Buy, and its Select image is enabled
  // from the start. With a price, that image starts disabled, and UnlockWeapons is given the paths
  // of both controls.
  const bool locked = price > 0;
  if (locked) {
    children.push_back(
        {{"name", "Lock"},
         {"components",
          {Rect({0.5, 0.5}, {40, 40}, {0, 200}),
           {{"type", "Image"}},
           {{"type", "UnlockWeapons"}, {"select", card + "/Select"}, {"weaponMoney", card + "/Buy"}}}}});
    children.push_back(ButtonObject("Buy", {0, -100}, {Call("BuyWeapon", card + "/Buy")},
                                    {TextObject("Amount", std::to_string(price))}));
  }
  children.push_back(
      ButtonObject("Select", {0, -200}, {Call("SelectWeapon", card + "/Select")}, json::array(), !locked));
  children.push_back(ButtonObject(
      "Next", {300, 0},
      {Call("thisWeapon", card), Call("NextWeapon", "Canvas/Garage/" + std::to_string(number % 3 + 1))}));
  // Browsing wraps round the three cards. Next is number % 3 + 1, so card 3 leads to 1; Prev is
  // (number + 1) % 3 + 1, so card 1 leads to 3 and card 2 to 1.
  children.push_back(
      ButtonObject("Prev", {-300, 0},
                   {Call("thisWeapon", card),
                    Call("PrevWeapon", "Canvas/Garage/" + std::to_string((number + 1) % 3 + 1))}));
  return {{"name", std::to_string(number)},
          {"active", number == 1},
          {"components", {FullScreen()}},
          {"children", children}};
}

json LevelIcon(int level) {
  // Five icons to a row: level 7 has column 1 and row 1, so it sits at (-150, 130). The steps of
  // 150 and 120 exceed the icon size of 100, so no icon covers another and Click can reach it.
  const int column = (level - 1) % 5, row = (level - 1) / 5;
  // The icon is authored closed, with Open hidden and LockMark shown. LevelMapAndLocksTest edits
  // this node by index, taking components[3] as the LevelIconController and children[1] as
  // LockMark, so new entries belong at the end of either list.
  return {{"name", "Level" + std::to_string(level)},
          {"components",
           {Rect({0.5, 0.5}, {100, 100}, {-300 + 150 * column, 250 - 120 * row}),
            {{"type", "Image"}},
            {{"type", "Button"}, {"onClick", {Call("PlayLevel", level)}}},
            {{"type", "LevelIconController"},
             {"level", level},
             {"bestTime", "Canvas/LevelMap/Level" + std::to_string(level) + "/BestTime"},
             {"stars", "Canvas/LevelMap/Level" + std::to_string(level) + "/Stars"},
             {"parTimes", {60, 80}}}}},
          {"children",
           {{{"name", "Open"}, {"active", false}, {"components", {FullScreen(), {{"type", "Image"}}}}},
            {{"name", "LockMark"}, {"components", {FullScreen(), {{"type", "Image"}}}}},
            TextObject("BestTime", ""),
            {{"name", "Stars"},
             {"active", false},
             {"components", {FullScreen()}},
             {"children",
              {{{"name", "Star1"}, {"components", {FullScreen(), {{"type", "Image"}}}}},
               {{"name", "Star2"}, {"components", {FullScreen(), {{"type", "Image"}}}}},
               {{"name", "Star3"}, {"components", {FullScreen(), {{"type", "Image"}}}}}}}}}}};
}

json Panel(const std::string& name, bool active, json children) {
  return {{"name", name}, {"active", active}, {"components", {FullScreen()}}, {"children", children}};
}

}  // namespace

// Runs anew for each test, so the registrations are repeated within one process. The store and the
// scripted ads SDK are members declared before engine_, so they are already in place when the
// engine is made.
MenuFixture::MenuFixture() {
  engine::RegisterUiTypes();
  RegisterAdsTypes();
  RegisterMenuTypes();
  engine::SceneManager::SetScenesFolder(folder_.Path());
  engine::Canvas::SetScreenSize(1280, 720);
  engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(*engine_);
  WriteScene("Game", {{"objects", {{{"name", "GameRoot"}}}}});
}

MenuFixture::~MenuFixture() {
  // The engine goes first, while log_ is still capturing; left to member order, log_ would be
  // destroyed before it.
  engine_.reset();
  engine::SceneManager::SetAssetsFolder(engine::SceneManager::AssetsFolder());
}

// Returns a fresh document, so a test can edit its copy before passing it to LoadMenu.
json MenuFixture::MenuDocument() {
  json levels = json::array();
  for (int level = 1; level <= 25; ++level) levels.push_back(LevelIcon(level));
  // At speed 2 the bar closes 1/30 of the gap a frame and passes 90 percent after 68 frames.
  json loading = {
      {"name", "Loading"},
      {"active", false},
      {"components",
       {FullScreen(),
        {{"type", "Loadiing"},
         {"loading", "Canvas/Loading/Bar"},
         {"loadTxt", "Canvas/Loading/Percent"},
         {"speed", 2},
         {"loadScene", "Game"}}}},
      {"children",
       {{{"name", "Bar"},
         {"components", {Rect({0.5, 0.2}, {600, 30}), {{"type", "Image"}, {"imageType", "Filled"}}}}},
        TextObject("Percent", "")}}};
  json panels = {Panel("MainMenu", true, {ButtonObject("Play", {0, 0}, {Call("Play")})}),
                 Panel("Garage", false, {Card(1, 0), Card(2, 500), Card(3, 750)}),
                 Panel("LevelMap", false, levels), loading, TextObject("Coins", "")};
  json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", panels}};
  json ads = {{"name", "Ads"},
              {"components",
               {{{"type", "LumoManager"},
                 {"ShowOpenAppOnStart", false},
                 {"RewardedADS", "Ads/Rewarded"},
                 {"OpenAppADS", {"Ads/OpenApp"}}}}},
              {"children",
               {{{"name", "Rewarded"}, {"components", {{{"type", "MRewarded"}, {"AdUnitID", "rv"}}}}},
                {{"name", "OpenApp"},
                 {"components", {{{"type", "MOpenApp"}, {"ID", "default"}, {"AdUnitID", "oa"}}}}}}}};
  // Model1 is the one shown, to match card 1, the one active card in the garage.
  json models = {{"name", "Garage3D"},
                 {"children",
                  {{{"name", "Model1"}},
                   {{"name", "Model2"}, {"active", false}},
                   {{"name", "Model3"}, {"active", false}}}}};
  json menu = {{"name", "Menu"},
               {"components",
                {{{"type", "MenuManager"},
                  {"mainMenu", "Canvas/MainMenu"},
                  {"vehicleSelectionPanel", "Canvas/Garage"},
                  {"levelSelectionPanel", "Canvas/LevelMap"},
                  {"loadingPanel", "Canvas/Loading"},
                  {"vehicles", {"Garage3D/Model1", "Garage3D/Model2", "Garage3D/Model3"}},
                  {"coins_Text", "Canvas/Coins"}}}}};
  return {{"objects", {ads, models, canvas, menu}}};
}

void MenuFixture::WriteScene(const std::string& name, const json& document) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement and
  // can be loaded straight after.
  std::ofstream(folder_ / (name + ".json")) << document.dump(1);
}

void MenuFixture::LoadMenu(const json& document) {
  WriteScene("Menu", document);
  const auto loaded = engine::SceneManager::LoadSceneNow("Menu");
  ASSERT_TRUE(loaded) << loaded.error();
  // This frame starts the components on active objects; those in hidden panels, such as the level
  // icons, start when their panel is first shown.
  engine_->Step();
}

// Looks up the part before the first slash among the roots and the rest below that root:
// "Canvas/Garage/2" finds the root Canvas, then "Garage/2". The first root with the name decides,
// so a missing child gives null even if a later scene has a root of that name.
engine::GameObject* MenuFixture::Object(const std::string& path) const {
  const size_t slash = path.find('/');
  for (engine::Scene* scene : engine_->LoadedScenes())
    for (engine::GameObject* root : scene->roots())
      if (root->name == path.substr(0, slash))
        return slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
  return nullptr;
}

bool MenuFixture::Active(const std::string& path) const {
  engine::GameObject* o = Object(path);
  return o && o->activeInHierarchy();
}

// The fallback text tells a missing label from one that is merely blank, as it is authored.
std::string MenuFixture::CoinsLabel() const {
  auto* text = Get<engine::Text>("Canvas/Coins");
  return text ? text->text : "(no label)";
}

bool MenuFixture::Click(const std::string& path) {
  auto* layout = Get<engine::RectLayout>(path);
  if (!layout || !layout->canvas()) return false;
  const engine::Rect r = layout->WorldRect();
  const float scale = layout->canvas()->scale();
  const float x = (r.x + r.width / 2) * scale;
  // The layout measures y upwards and the pointer measures it downwards, hence the flip: at scale
  // 1 on a 720 high screen, a rectangle at y 100 with height 60 is pressed at 720 - 130 = 590.
  const float y = static_cast<float>(engine::Canvas::screenHeight()) - (r.y + r.height / 2) * scale;
  engine::Selectable* target = engine::UiInput::ControlAt(x, y);
  // Another control on top, or none, ends the call before any pointer event is sent. Tests rely on
  // this to show that a closed level icon cannot be pressed.
  if (!target || &target->gameObject() != Object(path)) return false;
  engine::UiInput::Click(x, y);
  return true;
}

// The condition is tested before each step, so one that already holds costs no frame.
bool MenuFixture::StepUntil(const std::function<bool()>& done) {
  return PollUntil(
      [&] {
        if (done()) return true;
        engine_->Step();
        return false;
      },
      kPatience, std::chrono::milliseconds(1));
}
