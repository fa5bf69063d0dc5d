/*
 * Covers banners addressed by id and the rect banner that a RectManager puts on screen in place of
 * the default one. Showing a rect banner adds a unit to the manager's list under its own id and
 * hides the default banner a little later. Removing it destroys the view and brings the default
 * back at once, then drops the list entry and finally the object. The delays are checked by
 * running the clock to just before and just after the expected moment.
 */
#include "ads/DesAlt.h"
#include "ads/MBanner.h"
#include "ads/RectManager.h"
#include "platform/core/Log.h"
#include "tests/ads/AdsFixture.h"

namespace {

class RectBannerTest : public AdsFixture {
 protected:
  void SetUp() override {
    manager = MakeManager();
    MBanner* unit = AddUnit<MBanner>(manager, "Banner");
    unit->ID = "default";
    unit->AdUnitID = "main-bnr";
    manager->BannerADS.push_back(unit);
    // Requests the main banner, so "main-bnr" has an ad before a test asks about it.
    eng.Step();
  }

  // A listed unit with a live view, on its own object under the manager.
  MBanner* AddListed(const std::string& id) {
    // The id also names the unit's object, which is how later checks find it with FindChild.
    MBanner* unit = AddUnit<MBanner>(manager, id);
    unit->ID = id;
    unit->AdUnitID = id + "-unit";
    manager->BannerADS.push_back(unit);
    // Start-up is over by the time this is called, so a unit added now has to be requested by
    // hand.
    unit->RequestBanner(false);
    return unit;
  }

  bool Listed(const std::string& id) const {
    // An entry may be null, so it is tested before its ID is read.
    for (const auto& unit : manager->BannerADS)
      if (unit && unit->ID == id) return true;
    return false;
  }
  // The ad is dereferenced unchecked: ask this, or Destroyed, just for a unit that has already had
  // an ad created.
  bool Visible(const std::string& adUnitId) const { return sdk->LatestAd(adUnitId)->Visible; }
  bool Destroyed(const std::string& adUnitId) const { return sdk->LatestAd(adUnitId)->Destroyed; }

  RectManager* MakeRect() {
    engine::GameObject* object = engine::GameObject::Create("RectHolder");
    // The object stays inactive while the component is added and filled in, so that enabling it
    // does not run on unset fields. The test activates it when ready.
    object->SetActive(false);
    RectManager* rect = object->AddComponent<RectManager>();
    rect->hide = true;
    rect->AdunitID = "rect-unit";
    rect->Settings = std::make_shared<BannerSettings>();
    rect->Settings->AdType = BannerAdType::Tablets_IAB_MRect_300x250;
    return rect;
  }

  LumoManager* manager = nullptr;
};

TEST_F(RectBannerTest, IdMatchIsExactOrACaseFreePrefix) {
  struct Case {
    const char* unitId;
    const char* bannerId;
    bool matches;
  };
  // The unit's ID has to begin with the id asked for, ignoring case, and not the other way round:
  // "def" does not match "default". An empty id is a prefix of everything, so it selects each
  // unit.
  const Case cases[] = {
      {"default", "default", true},
      {"defaultaltbnr1", "default", true},
      {"DefaultAltBnr2", "default", true},
      {"default", "DEFAULT", true},
      {"leftbnr", "default", false},
      {"def", "default", false},
      {"leftbnr", "", true},
      {"", "", true},
      {"RB5000", "rb", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LumoManager::BannerIdMatches(c.unitId, c.bannerId), c.matches)
        << c.unitId << " / " << c.bannerId;
}

TEST_F(RectBannerTest, ShowHideAndDestroyReachEveryMatchingBanner) {
  AddListed("DefaultAltBnr9");
  AddListed("leftbnr");
  // Takes in the main unit by equality and "DefaultAltBnr9" by the case-free prefix, but leaves
  // "leftbnr" alone.
  manager->HideBanner("default");
  EXPECT_FALSE(Visible("main-bnr"));
  EXPECT_FALSE(Visible("DefaultAltBnr9-unit"));
  EXPECT_TRUE(Visible("leftbnr-unit"));
  manager->HideBanner("");
  EXPECT_FALSE(Visible("leftbnr-unit"));
  manager->ShowBanner("");
  EXPECT_TRUE(Visible("main-bnr"));
  EXPECT_TRUE(Visible("leftbnr-unit"));
  EXPECT_TRUE(Visible("DefaultAltBnr9-unit"));
  manager->DestroyBanner("LEFT");
  EXPECT_TRUE(Destroyed("leftbnr-unit"));
  EXPECT_FALSE(Destroyed("main-bnr"));
  EXPECT_TRUE(Listed("leftbnr")) << "only the view goes";
}

TEST_F(RectBannerTest, RectManagerEnabledLateShowsAtOnceAndIsRemovedWhenDisabled) {
  // Ten seconds in counts as late, so the banner is created in the same call that activates the
  // object.
  eng.RunFor(10);
  RectManager* rect = MakeRect();
  rect->gameObject().SetActive(true);
  EXPECT_TRUE(Listed("leftbnr"));
  EXPECT_EQ(sdk->CallTexts("banner.create rect-unit"),
            std::vector<std::string>{"banner.create rect-unit 300x250 at top"});
  EXPECT_EQ(manager->gameObject().FindChild("leftbnr")->GetComponent<MBanner>()->ID, "leftbnr");
  // The default banner is hidden half a second after the rect banner appears: still visible at
  // 0.45, gone at 0.55.
  eng.RunFor(0.45);
  EXPECT_TRUE(Visible("main-bnr"));
  eng.RunFor(0.1);
  EXPECT_FALSE(Visible("main-bnr"));
  EXPECT_FALSE(manager->defaultBannerShowing());

  engine::LogCapture log;
  rect->gameObject().SetActive(false);
  EXPECT_TRUE(log.Contains("Destroying From RectHolder"));
  EXPECT_TRUE(Destroyed("rect-unit"));
  EXPECT_TRUE(Visible("main-bnr"));
  EXPECT_TRUE(manager->defaultBannerShowing());
  // Removal goes in stages after the view is destroyed. The list entry is there at 0.45 seconds
  // and gone at 0.55; the object is there at 1.45 (0.55 + 0.9) and gone at 1.55.
  eng.RunFor(0.45);
  EXPECT_TRUE(Listed("leftbnr"));
  eng.RunFor(0.1);
  EXPECT_FALSE(Listed("leftbnr"));
  EXPECT_NE(manager->gameObject().FindChild("leftbnr"), nullptr);
  eng.RunFor(0.9);
  EXPECT_NE(manager->gameObject().FindChild("leftbnr"), nullptr);
  eng.RunFor(0.1);
  EXPECT_EQ(manager->gameObject().FindChild("leftbnr"), nullptr);
}

TEST_F(RectBannerTest, RectManagerEnabledEarlyWaitsHalfASecond) {
  // Two seconds in counts as early, so creation is put off by half a second. The default is then
  // hidden half a second after that, which is why it is checked at 1.05 seconds in total.
  eng.RunFor(2);
  RectManager* rect = MakeRect();
  rect->gameObject().SetActive(true);
  eng.RunFor(0.45);
  EXPECT_FALSE(Listed("leftbnr"));
  EXPECT_EQ(Count("banner.create rect-unit"), 0u);
  eng.RunFor(0.1);
  EXPECT_TRUE(Listed("leftbnr"));
  EXPECT_EQ(Count("banner.create rect-unit"), 1u);
  eng.RunFor(0.5);
  EXPECT_FALSE(Visible("main-bnr"));
}

TEST_F(RectBannerTest, DateGateShowsNothingButDisablingStillRestoresTheDefault) {
  LocalDate::SetTodayForTests("15/11/2021");
  eng.RunFor(10);
  RectManager* rect = MakeRect();
  rect->isDateBased = true;
  rect->gameObject().SetActive(true);
  eng.RunFor(1);
  EXPECT_FALSE(Listed("leftbnr"));
  EXPECT_EQ(Count("banner.create rect-unit"), 0u);
  engine::LogCapture log;
  // Disabling runs the removal path even though no banner was shown, so it has to cope with there
  // being nothing to destroy.
  rect->gameObject().SetActive(false);
  EXPECT_TRUE(log.Contains("Destroying From RectHolder"));
  EXPECT_TRUE(Visible("main-bnr"));
}

TEST_F(RectBannerTest, TimeBasedRectRemovesItselfAndIgnoresDisabling) {
  eng.RunFor(10);
  RectManager* rect = MakeRect();
  rect->isTimeBased = true;
  rect->gameObject().SetActive(true);
  // With isTimeBased set, disabling leaves the banner to its own timer, so the view must survive
  // this call.
  rect->SetEnabled(false);
  EXPECT_FALSE(Destroyed("rect-unit"));
  rect->SetEnabled(true);  // enabling again shows a second banner of the same id
  // LatestAd now means the second banner. It is still alive at 4.8 seconds and destroyed by 4.9.
  eng.RunFor(4.8);
  EXPECT_FALSE(Destroyed("rect-unit"));
  eng.RunFor(0.1);
  EXPECT_TRUE(Destroyed("rect-unit"));
}

TEST_F(RectBannerTest, RectWithAnAlternateGetsItsOwnAlternateUnit) {
  eng.RunFor(10);
  RectManager* rect = MakeRect();
  rect->SecondInstence = true;
  rect->Alternate.AdUnitID = "rect-alt";
  rect->gameObject().SetActive(true);
  // Gives the alternate time to be made; its id is the rect banner's id with "altbnr1" added.
  eng.RunFor(1.1);
  EXPECT_TRUE(Listed("leftbnraltbnr1"));
  manager->DestroyRectBanner("leftbnr");
  EXPECT_NE(manager->gameObject().FindChild("leftbnraltbnr1")->GetComponent<DesAlt>(), nullptr);
  // Goes past the moment, about 1.5 seconds after removal, at which a removed unit's object is
  // gone.
  eng.RunFor(1.6);
  EXPECT_FALSE(Listed("leftbnr"));
  EXPECT_FALSE(Listed("leftbnraltbnr1"));
  EXPECT_EQ(manager->gameObject().FindChild("leftbnraltbnr1"), nullptr);
}

TEST_F(RectBannerTest, DestroyRectBannerSelectsTheIdAndItsAlternatesOnly) {
  AddListed("R1");
  AddListed("R1altbnr1");
  // "R12" begins with "R1" but is not one of its alternates, so the plain prefix rule of
  // BannerIdMatches would wrongly take it in.
  AddListed("R12");
  manager->DestroyRectBanner("R1");
  // A DesAlt component marks a unit picked for removal. FindChild is dereferenced unchecked, so
  // this has to be asked before time runs and the objects go.
  auto hasDesAlt = [this](const char* name) {
    return manager->gameObject().FindChild(name)->GetComponent<DesAlt>() != nullptr;
  };
  EXPECT_TRUE(hasDesAlt("R1"));
  EXPECT_TRUE(hasDesAlt("R1altbnr1"));
  EXPECT_FALSE(hasDesAlt("R12"));
  EXPECT_TRUE(Destroyed("R1-unit"));
  EXPECT_TRUE(Destroyed("R1altbnr1-unit"));
  EXPECT_FALSE(Destroyed("R12-unit"));
  EXPECT_FALSE(Destroyed("main-bnr"));
}

TEST_F(RectBannerTest, DestroyAllRectBannersSparesTheDefaultFamily) {
  AddListed("defaultaltbnr1");
  AddListed("Defaultish");
  manager->ShowRectBanner("rect-unit", true, std::make_shared<BannerSettings>(), "RB1");
  // Past the half second after which the default is hidden, so its return below is a real change.
  eng.RunFor(0.6);
  ASSERT_FALSE(Visible("main-bnr"));
  manager->DestroyAllRectBanners();
  EXPECT_TRUE(Destroyed("rect-unit"));
  EXPECT_TRUE(Destroyed("Defaultish-unit")) << "the prefix rule here is case-sensitive";
  EXPECT_FALSE(Destroyed("defaultaltbnr1-unit"));
  EXPECT_TRUE(Visible("main-bnr"));
  // No time has run since the call, so the unit is still listed although its view is destroyed.
  EXPECT_TRUE(Listed("RB1"));
}

}  // namespace
