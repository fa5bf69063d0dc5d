/*
 * Shows, hides and destroys the manager's banner units by id, and makes rect banners at run time.
 * ShowBanner, HideBanner and DestroyBanner pick units from BannerADS with BannerIdMatches and pass
 * the same call on to their loaded alternates. Both ShowRectBanner overloads end in AddRectBanner,
 * which builds a unit, lists it and requests it. DefaultBannerShowing links the two kinds: hiding
 * or showing the default banner sets it, and destroying rect banners reads it to decide whether
 * the default banner has to come back.
 */
#include <algorithm>
#include <cctype>
#include <utility>

#include "ads/DesAlt.h"
#include "ads/LumoManager.h"
#include "ads/MBanner.h"
#include "platform/core/GameObject.h"

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The units are called through a snapshot: destroying or requesting may change the list.
std::vector<MBanner*> Units(const std::vector<engine::Ref<MBanner>>& list) {
  std::vector<MBanner*> units;
  for (const auto& ref : list)
    if (MBanner* unit = ref.Get()) units.push_back(unit);
  return units;
}

// Walks Alternates in place, not through a copy, so `call` must not add or remove entries. With
// MultipleAlternates off, the list is ignored even if it has entries.
template <class Call>
void ForLoadedAlternates(MBanner& unit, Call call) {
  if (!unit.MultipleAlternates) return;
  for (MBanner::AlternateClass& entry : unit.Alternates)
    if (entry.BannerLoaded)
      if (MBanner* alternate = entry.instence.Get()) call(*alternate);
}

}  // namespace

void LumoManager::DescribeBanners(engine::TypeBuilder<LumoManager>& t) {
  // AddRectBanner passes "HideDefaultBanner" to Invoke as a string, so a rename here has to be
  // made there too.
  t.Op("ShowBanner", &LumoManager::ShowBanner)
      .Op("HideBanner", &LumoManager::HideBanner)
      .Op("DestroyBanner", &LumoManager::DestroyBanner)
      .Op("DestroyAllRectBanners", &LumoManager::DestroyAllRectBanners)
      .Op("DestroyRectBanner", &LumoManager::DestroyRectBanner)
      .Op("HideDefaultBanner", &LumoManager::HideDefaultBanner)
      .Op("ShowDefaultBanner", &LumoManager::ShowDefaultBanner);
}

bool LumoManager::BannerIdMatches(const std::string& unitId, const std::string& bannerID) {
  // The prefix test ignores case and runs one way: "rect" matches a unit "Rect2", but "rect2" does
  // not match a unit "rect". One call can therefore reach several units.
  return unitId == bannerID || Lower(unitId).starts_with(Lower(bannerID));
}

void LumoManager::ShowBanner(const std::string& bannerID) {
  for (MBanner* unit : Units(BannerADS)) {
    if (!BannerIdMatches(unit->ID, bannerID)) continue;
    unit->ShowBanner();
    ForLoadedAlternates(*unit, [](MBanner& alternate) { alternate.ShowBanner(); });
  }
}

void LumoManager::HideBanner(const std::string& bannerID) {
  for (MBanner* unit : Units(BannerADS)) {
    if (!BannerIdMatches(unit->ID, bannerID)) continue;
    unit->HideBanner();
    ForLoadedAlternates(*unit, [](MBanner& alternate) { alternate.HideBanner(); });
  }
}

void LumoManager::DestroyBanner(const std::string& bannerID) {
  for (MBanner* unit : Units(BannerADS)) {
    if (!BannerIdMatches(unit->ID, bannerID)) continue;
    ForLoadedAlternates(*unit, [](MBanner& alternate) { alternate.DestroyBanner(); });
    unit->DestroyBanner();
  }
}

namespace {

// A rect banner unit on a new object named `id` under the manager's object, listed and requested;
// with one alternate when `alternate` is set.
void AddRectBanner(LumoManager& manager, const std::string& AdunitID, bool hideDefaultBanner,
                   std::shared_ptr<BannerSettings> bannerSettings, const MBanner::AlternateClass* alternate,
                   const std::string& id) {
  manager.DestroyBanner(id);
  engine::GameObject* object = engine::GameObject::Create(id, &manager.gameObject());
  MBanner* unit = object->AddComponent<MBanner>();
  unit->ID = id;
  unit->AdUnitID = AdunitID;
  unit->Settings = std::move(bannerSettings);
  unit->MultipleAlternates = alternate != nullptr;
  if (alternate) unit->Alternates = {*alternate};
  // The unit is filled in and listed before the request: RequestBanner gets only the id here, and
  // the unit's own request reads AdUnitID, Settings and MultipleAlternates. Null Settings are
  // allowed and mean the defaults.
  manager.BannerADS.push_back(unit);
  manager.RequestBanner(id);
  if (hideDefaultBanner) manager.Invoke("HideDefaultBanner", 0.5f);
}

}  // namespace

void LumoManager::ShowRectBanner(const std::string& AdunitID, bool hideDefaultBanner,
                                 std::shared_ptr<BannerSettings> bannerSettings, const std::string& id) {
  AddRectBanner(*this, AdunitID, hideDefaultBanner, std::move(bannerSettings), nullptr, id);
}

void LumoManager::ShowRectBanner(const std::string& AdunitID, bool hideDefaultBanner,
                                 std::shared_ptr<BannerSettings> bannerSettings,
                                 const MBanner::AlternateClass& secondInstence, const std::string& id) {
  AddRectBanner(*this, AdunitID, hideDefaultBanner, std::move(bannerSettings), &secondInstence, id);
}

void LumoManager::HideDefaultBanner() {
  // Set even when no unit matches: the flag records what was asked for, not what is on screen.
  DefaultBannerShowing = false;
  HideBanner("default");
}

void LumoManager::ShowDefaultBanner() {
  DefaultBannerShowing = true;
  ShowBanner("default");
}

void LumoManager::DestroyAllRectBanners() {
  for (MBanner* unit : Units(BannerADS))
    if (!unit->ID.starts_with("default")) unit->DestroyBanner();
  // A default banner already marked as showing gets no second ShowBanner call.
  if (!DefaultBannerShowing) ShowDefaultBanner();
}

void LumoManager::DestroyRectBanner(const std::string& id) {
  for (MBanner* unit : Units(BannerADS)) {
    // Takes the exact ID, or one containing the id followed by "alt": "shop" takes "shop" and
    // "shopaltbnr" but leaves "shop2".
    if (unit->ID != id && unit->ID.find(id + "alt") == std::string::npos) continue;
    unit->gameObject().AddComponent<DesAlt>();
    unit->DestroyBanner();
  }
  if (!DefaultBannerShowing) ShowDefaultBanner();
}
