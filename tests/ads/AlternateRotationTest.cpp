// The alternates rotation of the four unit classes that have alternates, as one table: what is
// shared (making the units, taking turns, marking entries) and what each class does at the end of
// a pass and once its main unit has loaded.
#include <type_traits>

#include "ads/MBanner.h"
#include "ads/MInterstitial.h"
#include "ads/MOpenApp.h"
#include "ads/MRewardedInterstitial.h"
#include "tests/ads/AdsFixture.h"

namespace {

// What follows the failure of the last alternate while the main unit has never loaded.
enum class AtTheEnd { RetryTheMainUnitLater, StartAgain };

// Adapts one unit class to the shared tests. All four format structs offer the same names, so a
// test can be written once; the functions hide differing member names and the constants state the
// behaviour expected of the format.
struct InterstitialFormat {
  using Unit = MInterstitial;
  static constexpr const char* kInfix = "altint";
  // Ends in a space because the ad unit id is appended directly, as in "interstitial.load alt-1".
  static constexpr const char* kRequestCall = "interstitial.load ";
  static constexpr AtTheEnd kAtTheEnd = AtTheEnd::RetryTheMainUnitLater;
  static constexpr bool kStopsOnceMainLoaded = true;
  static void Request(Unit& u) { u.RequestInterstitial(); }
  static auto& List(LumoManager& m) { return m.InterstitialADS; }
  static engine::Event& Failed(Unit& u) { return u.OnFailedToLoad; }
  static engine::Event& Loaded(Unit& u) { return u.OnLoaded; }
  static bool EntryLoaded(const Unit::AlternateClass& e) { return e.Loaded; }
};

// Here the alternates report through the events with the Alt suffix, so the tests must raise and
// watch those.
struct RewardedInterstitialFormat {
  using Unit = MRewardedInterstitial;
  static constexpr const char* kInfix = "altri";
  static constexpr const char* kRequestCall = "rewarded_interstitial.load ";
  static constexpr AtTheEnd kAtTheEnd = AtTheEnd::RetryTheMainUnitLater;
  static constexpr bool kStopsOnceMainLoaded = true;
  static void Request(Unit& u) { u.RequestRewardedInterstitial(); }
  static auto& List(LumoManager& m) { return m.RewardedInterstitialADS; }
  static engine::Event& Failed(Unit& u) { return u.OnFailedToLoadAlt; }
  static engine::Event& Loaded(Unit& u) { return u.OnLoadedAlt; }
  static bool EntryLoaded(const Unit::AlternateClass& e) { return e.Loaded; }
};

// The one format whose failing alternate still hands the turn on after the main unit has loaded.
// Its pass also starts over instead of waiting for a retry.
struct OpenAppFormat {
  using Unit = MOpenApp;
  static constexpr const char* kInfix = "altoa";
  static constexpr const char* kRequestCall = "app_open.load ";
  static constexpr AtTheEnd kAtTheEnd = AtTheEnd::StartAgain;
  static constexpr bool kStopsOnceMainLoaded = false;  // an app-open unit never gives up
  static void Request(Unit& u) { u.RequestOpenApp(); }
  static auto& List(LumoManager& m) { return m.OpenAppADS; }
  static engine::Event& Failed(Unit& u) { return u.OnFailedToLoad; }
  static engine::Event& Loaded(Unit& u) { return u.OnLoaded; }
  static bool EntryLoaded(const Unit::AlternateClass& e) { return e.Loaded; }
};

// Requests are counted by view creation, not by load: a banner's view is made at once, while its
// load may follow after a delay. The entry's mark also has its own name here, BannerLoaded.
struct BannerFormat {
  using Unit = MBanner;
  static constexpr const char* kInfix = "altbnr";
  static constexpr const char* kRequestCall = "banner.create ";
  static constexpr AtTheEnd kAtTheEnd = AtTheEnd::StartAgain;
  static constexpr bool kStopsOnceMainLoaded = true;
  static void Request(Unit& u) { u.RequestBanner(false); }
  static auto& List(LumoManager& m) { return m.BannerADS; }
  static engine::Event& Failed(Unit& u) { return u.OnBannerFailedToLoad; }
  static engine::Event& Loaded(Unit& u) { return u.OnBannerLoaded; }
  static bool EntryLoaded(const Unit::AlternateClass& e) { return e.BannerLoaded; }
};

// Each test runs once per format, starting from a main unit that has been requested and has its
// two alternates made but idle.
template <class Format>
class AlternateRotationTest : public AdsFixture {
 protected:
  using Unit = typename Format::Unit;

  void SetUp() override {
    manager = MakeManager();
    manager->ShowOpenAppOnStart = false;
    main = AddUnit<Unit>(manager, "Main");
    main->ID = "default";
    main->AdUnitID = "main-unit";
    main->MultipleAlternates = true;
    main->Alternates.resize(2);
    main->Alternates[0].AdUnitID = "alt-1";
    main->Alternates[1].AdUnitID = "alt-2";
    // With the default delay of about 5 s no banner load would be waiting when LoadMainUnit
    // answers it. The branch is dropped at compile time for the other formats, so their units need
    // no such setting.
    if constexpr (std::is_same_v<Unit, MBanner>) main->Settings->Delay = 0;
    // Listed before the first step, because the default unit is requested from the list in the
    // first frame.
    Format::List(*manager).push_back(main);
    eng.Step();
    eng.RunFor(1.6);  // the slowest formats make their alternates 1.5 s after the first request
  }

  size_t Requests(const std::string& adUnitId) const { return Count(Format::kRequestCall + adUnitId); }
  // Position 0 of the list is the main unit, so alternates count from 1 while the main unit's
  // entries count from 0: Alternate(1) belongs to Alternates[0].
  Unit& Alternate(int k) { return *Format::List(*manager)[k].Get(); }

  // The main unit's own ad loads, by the SDK's answer to its first request.
  void LoadMainUnit() {
    // A failure here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(sdk->FillLoad("main-unit"));
    eng.Step();
  }

  LumoManager* manager = nullptr;
  Unit* main = nullptr;
};

using Formats = ::testing::Types<InterstitialFormat, RewardedInterstitialFormat, OpenAppFormat, BannerFormat>;
TYPED_TEST_SUITE(AlternateRotationTest, Formats);

TYPED_TEST(AlternateRotationTest, AlternatesAreMadeOnceUnderTheManagerAfterTheEditorUnits) {
  // The fixture is a base that depends on the template parameter, so its members are found only
  // through this->.
  auto& list = TypeParam::List(*this->manager);
  // SetUp has already led to one request. Two more must not add alternates, so the list stays at
  // three: the main unit and two others.
  TypeParam::Request(*this->main);
  TypeParam::Request(*this->main);
  this->eng.RunFor(2);
  ASSERT_EQ(list.size(), 3u);
  for (int k = 1; k <= 2; ++k) {
    // For interstitials this gives "defaultaltint1" and "defaultaltint2"; the unit, its entry and
    // its object share the name.
    const std::string name = std::string("default") + TypeParam::kInfix + std::to_string(k);
    EXPECT_EQ(list[k]->ID, name);
    EXPECT_EQ(this->main->Alternates[k - 1].ID, name);
    EXPECT_EQ(this->main->Alternates[k - 1].instence.Get(), list[k].Get());
    EXPECT_TRUE(list[k]->isAlternate);
    EXPECT_FALSE(list[k]->MultipleAlternates);
    EXPECT_EQ(this->manager->gameObject().FindChild(name), &list[k]->gameObject());
  }
  EXPECT_EQ(this->Requests("alt-2"), 0u) << "alternates stay idle until their turn";
}

TYPED_TEST(AlternateRotationTest, TurnsPassInEntryOrderAndEachFormatEndsItsPassItsOwnWay) {
  // Starts the first turn by hand, so the main unit need not fail first.
  this->main->RequestAlternate();
  EXPECT_EQ(this->Requests("alt-1"), 1u);
  // Raises the alternate's event directly, without an SDK answer, so that only the main unit's
  // handling of it is under test.
  TypeParam::Loaded(this->Alternate(1)).Invoke();
  EXPECT_TRUE(TypeParam::EntryLoaded(this->main->Alternates[0]));

  TypeParam::Failed(this->Alternate(1)).Invoke();
  EXPECT_FALSE(TypeParam::EntryLoaded(this->main->Alternates[0]));
  EXPECT_EQ(this->main->currentAlternateIndex(), 1);
  EXPECT_EQ(this->Requests("alt-2"), 1u);

  // Taken before the last alternate fails, so that the retry shows as a difference whatever the
  // format requested earlier.
  const size_t mainRequests = this->Requests("main-unit");
  TypeParam::Failed(this->Alternate(2)).Invoke();
  // The index went from 0 to 1 at the first failure and wraps back to 0 after the second entry.
  EXPECT_EQ(this->main->currentAlternateIndex(), 0);
  if (TypeParam::kAtTheEnd == AtTheEnd::StartAgain) {
    EXPECT_EQ(this->Requests("alt-1"), 2u) << "no end of cycle";
  } else {
    EXPECT_EQ(this->Requests("alt-1"), 1u) << "the pass is over";
    // The two runs bracket a delay of about 30 s: nothing after 29.5 s, exactly one new request by
    // 30.5 s.
    this->eng.RunFor(29.5);
    EXPECT_EQ(this->Requests("main-unit"), mainRequests);
    this->eng.RunFor(1);
    EXPECT_EQ(this->Requests("main-unit"), mainRequests + 1) << "retried after the format's delay";
  }
}

TYPED_TEST(AlternateRotationTest, OnceTheMainUnitHasLoadedAFailingAlternateMovesNothingWhereTheFormatSaysSo) {
  this->LoadMainUnit();
  this->main->RequestAlternate();
  // The baseline includes the request just made, so an unchanged count means that the failure
  // caused no further one.
  const size_t firstRequests = this->Requests("alt-1");
  TypeParam::Failed(this->Alternate(1)).Invoke();
  // The entry's mark is cleared in all formats; only the passing of the turn differs.
  EXPECT_FALSE(TypeParam::EntryLoaded(this->main->Alternates[0]));
  if (TypeParam::kStopsOnceMainLoaded) {
    EXPECT_EQ(this->main->currentAlternateIndex(), 0);
    EXPECT_EQ(this->Requests("alt-2"), 0u);
    EXPECT_EQ(this->Requests("alt-1"), firstRequests);
  } else {
    EXPECT_EQ(this->main->currentAlternateIndex(), 1);
    EXPECT_EQ(this->Requests("alt-2"), 1u);
  }
}

TYPED_TEST(AlternateRotationTest, AnIdThatDoesNotDecodeRequestsNothingAndMakesNoAlternates) {
  // Base64 of six bytes: the shape of an encoded id, too short to decode. Test mode does not
  // cover for it with the test unit.
  this->manager->TestMode = true;
  // The template keyword tells the compiler that the angle bracket after a dependent name opens
  // template arguments.
  auto* unit = this->template AddUnit<typename TypeParam::Unit>(this->manager, "Broken");
  unit->ID = "broken";
  unit->AdUnitID = "AdunitID";
  unit->MultipleAlternates = true;
  unit->Alternates.resize(1);
  TypeParam::List(*this->manager).push_back(unit);
  // Forgets what the main unit requested during SetUp, so an empty record speaks for the broken
  // unit.
  this->sdk->ClearCalls();
  TypeParam::Request(*unit);
  // Longer than the 1.5 s the slowest formats take to make alternates, so their absence is not
  // just a matter of timing.
  this->eng.RunFor(2);
  EXPECT_TRUE(this->sdk->CallTexts().empty());
  EXPECT_FALSE(unit->alternatesCreated());
  EXPECT_NE(
      this->ConsoleText().find("Ad unit id \"AdunitID\" does not decode: nothing is requested with it\n"),
      std::string::npos);
}

}  // namespace
