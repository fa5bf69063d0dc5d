#include <gtest/gtest.h>

#include <set>

#include "houseads/NewASlave.h"
#include "platform/core/Log.h"
#include "tests/houseads/HouseAdsFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

class NewASlotTest : public HouseAdsFixture {
 protected:
  // Ad i gets a texture 10 + i wide and the id "com.ad" + i, so Ads(3) has widths 10, 11 and 12.
  // Both the picture and the opened address therefore tell which ad was used.
  static std::vector<AdObject> Ads(int count, AdTypes kind = AdTypes::Banner250x350) {
    std::vector<AdObject> ads;
    for (int i = 0; i < count; ++i) {
      AdObject ad;
      auto texture = std::make_shared<engine::Texture>();
      texture->width = 10 + i;
      ad.texture2d = texture;
      ad.adImage = std::make_shared<engine::Sprite>(
          engine::Sprite{texture, {}, 0.5f, 0.5f, 100, "ad" + std::to_string(i)});
      ad.AdType = kind;
      ad.bundleId = "com.ad" + std::to_string(i);
      ad.appUrl = "https://play.google.com/store/apps/details?id=" + ad.bundleId;
      ads.push_back(ad);
    }
    return ads;
  }
  // Undoes the width coding of Ads: 12 gives ad 2. -1 means that the image has no sprite.
  static int Shown(const NewA* slot) {
    return slot->image()->sprite ? slot->image()->sprite->texture->width - 10 : -1;
  }
  // The Image is needed because Shown reads the slave's Image without a null check.
  NewASlave* Slave(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::Image>();
    return o->AddComponent<NewASlave>();
  }
  static int Shown(const NewASlave* slave) {
    auto* image = slave->GetComponent<engine::Image>();
    return image->sprite ? image->sprite->texture->width - 10 : -1;
  }
  std::string LastOpened() const {
    return engine::Os::RecordedUrls().empty() ? "" : engine::Os::RecordedUrls().back();
  }
};

TEST_F(NewASlotTest, PriorityAdIsShownFirstThenRotationIsRandom) {
  NewA* slot = MakeSlot("Banner", AdTypes::Banner250x350);
  // Set before the first Step, in which the slot starts.
  slot->UseAdsPriority = true;
  slot->PriorityIndex = 2;
  eng.Step();
  slot->SetAdDetails(Ads(3));
  EXPECT_EQ(2, Shown(slot));
  slot->OnClickListener();
  EXPECT_EQ("https://play.google.com/store/apps/details?id=com.ad2", LastOpened());
  // Priority holds for the first ad only; the slot clears the flag itself.
  EXPECT_FALSE(slot->UseAdsPriority);
  // Rotations every refreshRate seconds land on every ad in time.
  std::set<int> seen;
  // With even, independent picks among three ads, the chance that 40 rotations miss one is below
  // one in a million.
  for (int i = 0; i < 40; ++i) {
    eng.RunFor(3.0);
    seen.insert(Shown(slot));
    EXPECT_EQ(slot->linkIndex(), Shown(slot));
  }
  EXPECT_EQ((std::set<int>{0, 1, 2}), seen);
}

TEST_F(NewASlotTest, PriorityOutsideTheAdsShowsNothingFirstThenRotationGoesOn) {
  NewA* slot = MakeSlot("Banner", AdTypes::Banner250x350);
  auto placeholder = std::make_shared<engine::Sprite>();
  slot->GetComponent<engine::Image>()->sprite = placeholder;
  slot->UseAdsPriority = true;
  // Two ads have the indexes 0 and 1, so 7 picks none: the image keeps its placeholder and a tap
  // opens nothing.
  slot->PriorityIndex = 7;
  eng.Step();
  slot->SetAdDetails(Ads(2));
  EXPECT_EQ(placeholder, slot->image()->sprite);
  slot->OnClickListener();
  EXPECT_TRUE(engine::Os::RecordedUrls().empty());
  // 2.9 s stops just short of the 3 s refresh, and the further 0.2 s passes it.
  eng.RunFor(2.9);
  EXPECT_EQ(placeholder, slot->image()->sprite);
  eng.RunFor(0.2);
  EXPECT_NE(placeholder, slot->image()->sprite);
}

TEST_F(NewASlotTest, FixedIndexIsShownForGood) {
  NewA* slot = MakeSlot("Icon", AdTypes::Icon200x200);
  slot->RandomAds = false;
  slot->adindex = 1;
  eng.Step();
  slot->SetAdDetails(Ads(3, AdTypes::Icon200x200));
  // The checks fall at 0, 3, 6, 9 and 12 s, so a slot that still rotated would have several
  // chances to change.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(1, Shown(slot));
    eng.RunFor(3.0);
  }
  slot->OnClickListener();
  EXPECT_EQ("https://play.google.com/store/apps/details?id=com.ad1", LastOpened());

  NewA* outside = MakeSlot("Outside", AdTypes::Icon200x200);
  outside->RandomAds = false;
  outside->adindex = 5;
  eng.Step();
  // Drops the address opened by the first slot's tap, which would otherwise fail the empty check
  // below.
  engine::Os::ClearRecordedUrls();
  outside->SetAdDetails(Ads(3, AdTypes::Icon200x200));
  EXPECT_EQ(-1, Shown(outside));
  outside->OnClickListener();
  EXPECT_TRUE(engine::Os::RecordedUrls().empty());
}

TEST_F(NewASlotTest, BannerSlavesShowTheAdsThatFollowAndOpenTheirOwn) {
  struct Case {
    int ads, shown;
    int slaveCount;
    std::vector<int> expected;
  };
  // Slave i shows ad (shown + 1 + i) % ads. With 3 ads and ad 2 shown, that is 0 then 1; with 2
  // ads and ad 0 shown, four slaves wrap round to 1, 0, 1, 0.
  const Case cases[] = {{3, 2, 2, {0, 1}}, {2, 0, 4, {1, 0, 1, 0}}};
  for (const Case& c : cases) {
    NewA* slot = MakeSlot("Banner", AdTypes::Banner250x350);
    std::vector<NewASlave*> slaves;
    for (int i = 0; i < c.slaveCount; ++i) {
      slaves.push_back(Slave("Slave" + std::to_string(i)));
      slot->slaves.push_back(slaves.back());
    }
    slot->UseAdsPriority = true;
    slot->PriorityIndex = c.shown;
    eng.Step();
    slot->SetAdDetails(Ads(c.ads));
    std::vector<int> shown;
    for (auto* s : slaves) shown.push_back(Shown(s));
    EXPECT_EQ(c.expected, shown);
    // A tap on a slave, through its own button, opens the ad it shows.
    engine::Button* button = slaves[1]->GetComponent<engine::Button>();
    // Slave() adds no Button, so this one has to come from the code under test. The two cases
    // expect different addresses here, so one left over from the first case cannot satisfy the
    // second.
    ASSERT_NE(nullptr, button);
    button->OnClick();
    EXPECT_EQ("https://play.google.com/store/apps/details?id=com.ad" + std::to_string(c.expected[1]),
              LastOpened());
  }
}

TEST_F(NewASlotTest, IconSlotNeverFeedsItsSlaves) {
  NewA* slot = MakeSlot("Icon", AdTypes::Icon200x200);
  NewASlave* slave = Slave("Slave");
  slot->slaves.push_back(slave);
  eng.Step();
  slot->SetAdDetails(Ads(3, AdTypes::Icon200x200));
  // Long enough to pass the refreshes at 3 s and 6 s, not just the first showing.
  eng.RunFor(7);
  EXPECT_EQ(-1, Shown(slave));
  slave->OnClickListener();
  EXPECT_TRUE(engine::Os::RecordedUrls().empty());
}

TEST_F(NewASlotTest, SlotStartedBeforeTheFeedAsksEveryRefreshAndIsFedAtItsNextRequest) {
  httptest::LocalHttpServer server;
  server.Add("/feed", httptest::Hanging());  // keeps the manager fetching
  NewAd* manager = MakeManager(server.Url("/feed"));
  NewA* slot = MakeSlot("Banner", AdTypes::Banner250x350);
  eng.Step();  // the slot starts and asks at once
  EXPECT_FALSE(slot->registered());
  eng.RunFor(1.0);
  // An empty head pair and the opening bits tag take 8 + 9 + 8 = 25 characters. substr(25) cuts
  // that much off the written item, and the literal puts a start with the #BN head in its place.
  manager->DecryptAndProceed("[{head}]#BN[{/head}][{bits}]" +
                             feedtool::WriteFeedItem("", Png(6, 6, 0), "").substr(25));
  ASSERT_EQ(1u, manager->AdObjects.size());
  // The slot asked at 0 s and asks next at 3 s. The ads came at 1.0 s, so at 2.9 s it is still
  // waiting and at 3.1 s it has them.
  eng.RunFor(1.9);
  EXPECT_FALSE(slot->registered());
  eng.RunFor(0.2);
  EXPECT_TRUE(slot->registered());
  EXPECT_EQ(1u, slot->heldAds().size());
  // Registered: it stops asking.
  eng.RunFor(3.1);
  EXPECT_FALSE(slot->IsInvoking("RegisterThis"));
}

// The title screen's slot while the garage hides it: its repeated request feeds it hidden, and its
// rotation starts, or starts again, once it shows.
TEST_F(NewASlotTest, SlotFedOrRotatingWhileHiddenRotatesOnceShown) {
  httptest::LocalHttpServer server;
  server.Add("/feed", httptest::Hanging());
  NewAd* manager = MakeManager(server.Url("/feed"));
  NewA* slot = MakeSlot("Banner", AdTypes::Banner250x350);
  eng.Step();
  slot->gameObject().SetActive(false);
  manager->DecryptAndProceed(Item("#BN", 1, "a") + "spliting" + Item("#BN", 2, "b") + "spliting" +
                             Item("#BN", 3, "c"));
  ASSERT_EQ(3u, manager->AdObjects.size());
  engine::LogCapture log;
  eng.RunFor(3.1);
  ASSERT_TRUE(slot->registered());
  EXPECT_FALSE(log.Contains("cannot start"));

  const auto rotations = [&] {
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
      eng.RunFor(3.0);
      seen.insert(slot->linkIndex());
    }
    return seen.size();
  };
  EXPECT_EQ(1u, rotations());  // hidden, it holds its ad
  slot->gameObject().SetActive(true);
  EXPECT_EQ(3u, rotations());
  slot->gameObject().SetActive(false);
  slot->gameObject().SetActive(true);
  EXPECT_EQ(3u, rotations());
}

TEST_F(NewASlotTest, TapOnTheSlotImageOpensTheShownAd) {
  NewA* slot = MakeSlot("Banner", AdTypes::Banner250x350);
  slot->RandomAds = false;
  slot->adindex = 0;
  eng.Step();
  slot->SetAdDetails(Ads(1));
  engine::Button* button = slot->GetComponent<engine::Button>();
  ASSERT_NE(nullptr, button);
  // Goes through the button's own click and not OnClickListener, so the wiring between the two is
  // tested as well.
  button->OnClick();
  EXPECT_EQ("https://play.google.com/store/apps/details?id=com.ad0", LastOpened());
}

}  // namespace
