/*
 * Runs the NewAd manager against a local HTTP server or a file address and checks what reaches the
 * slots and the full-screen page. A test registers a reply, builds the manager on its address and
 * steps the engine until the download shows its effect. Slots ask the manager for ads when they
 * start and again at each refresh, so some checks have to wait for the next request. Failed
 * downloads share one parameterized test, because each must end the same way: no ads, slots
 * switched off and the page kept shut.
 */
#include <gtest/gtest.h>

#include "tests/houseads/HouseAdsFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

class NewAdFetchTest : public HouseAdsFixture {
 protected:
  httptest::LocalHttpServer server;
};

TEST_F(NewAdFetchTest, FetchedFeedFeedsTheFullScreenSlotAndSlotsOfEachKind) {
  // The widths 11 and 22 mark the two ads, so the checks below can tell which picture reached
  // which slot.
  server.Add("/feed", httptest::Respond(200, "spliting" + Item("#BN", 11, "com.a.banner") + "spliting" +
                                                 Item("#FS", 22, "com.b.full")));
  NewAd* manager = MakeManager(server.Url("/feed"));
  NewA* banner = MakeSlot("Banner", AdTypes::Banner250x350);
  NewA* icon = MakeSlot("Icon", AdTypes::Icon200x200);

  // Fetching: the slots ask and get nothing.
  eng.Step();
  EXPECT_FALSE(banner->registered());

  // An ASSERT, because the lines after it index AdObjects and would read past its end if the
  // download had not finished.
  ASSERT_TRUE(StepUntil([&] { return manager->AdObjects.size() == 2; }));
  EXPECT_EQ(AdTypes::Banner250x350, manager->AdObjects[0].AdType);
  EXPECT_EQ(AdTypes::FullScreen, manager->AdObjects[1].AdType);
  EXPECT_EQ("com.b.full", manager->AdObjects[1].bundleId);
  ASSERT_TRUE(fullScreenSlot->registered());
  ASSERT_EQ(1u, fullScreenSlot->heldAds().size());
  EXPECT_EQ(22, Width(fullScreenSlot->heldAds()[0]));
  // The same sprite pointer, so the page shows the very picture that the slot holds.
  EXPECT_EQ(fullScreenSlot->heldAds()[0].adImage, fullScreenImage->sprite);

  // The banner slot asks again within its refresh rate and gets the first ad.
  eng.RunFor(3.1);
  ASSERT_TRUE(banner->registered());
  ASSERT_EQ(1u, banner->heldAds().size());
  EXPECT_EQ(11, Width(banner->heldAds()[0]));
  // A feed without icons still registers the icon slot, with no ads, and leaves it active. Only a
  // failed download switches slots off.
  EXPECT_TRUE(icon->registered());
  EXPECT_TRUE(icon->heldAds().empty());
  EXPECT_TRUE(icon->gameObject().activeSelf());
  // The three slots are fed from one download; their repeated requests go to the manager, not to
  // the server.
  EXPECT_EQ(1, server.RequestCount("/feed"));

  // The page opens: close locked, countdown shown.
  manager->ShowFullScreen();
  EXPECT_TRUE(canvas->enabled());
  EXPECT_FALSE(closeButton->interactable);
  EXPECT_TRUE(countdownText->gameObject().activeSelf());
}

// setUp runs inside the test body because an address needs the port of that test's own server.
// PrintTo makes the test framework print the case name instead of the raw bytes of the struct.
struct FailureCase {
  const char* name;
  std::function<std::string(httptest::LocalHttpServer&)> setUp;  // returns the feed address
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class NewAdFetchFailureTest : public NewAdFetchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NewAdFetchFailureTest, FailedDownloadDeactivatesAskingSlotsAndKeepsThePageShut) {
  // Set before the manager exists, so that its download runs under them. 0.3 s keeps the stalled
  // case short, and 4096 bytes is less than the 10000-byte body of the cap case.
  NewAd::fetchLimits.timeoutSeconds = 0.3;
  NewAd::fetchLimits.maxBodyBytes = 4096;
  const std::string address = GetParam().setUp(server);
  NewAd* manager = MakeManager(address);
  NewA* banner = MakeSlot("Banner", AdTypes::Banner250x350);
  // Here the slot makes its first request. Whether the download has failed by then differs between
  // cases, hence the wait that follows.
  eng.Step();
  // Failed: the next time it asks, the slot is switched off.
  ASSERT_TRUE(StepUntil([&] { return !banner->gameObject().activeSelf(); }));
  EXPECT_TRUE(manager->AdObjects.empty());
  EXPECT_FALSE(fullScreenSlot->registered());
  manager->ShowFullScreen();
  EXPECT_FALSE(canvas->enabled());
  // A slot that starts later is switched off at its first request.
  NewA* late = MakeSlot("Late", AdTypes::Icon200x200);
  eng.Step();
  EXPECT_FALSE(late->gameObject().activeSelf());
}

// The last argument names each test after its case. The framework wants these names unique and
// made of letters, digits and underscores, which a new case has to respect.
INSTANTIATE_TEST_SUITE_P(
    Downloads, NewAdFetchFailureTest,
    ::testing::Values(
        FailureCase{"NotFound",
                    [](httptest::LocalHttpServer& s) {
                      s.Add("/feed", httptest::Respond(404, "gone"));
                      return s.Url("/feed");
                    }},
        FailureCase{"ServerError",
                    [](httptest::LocalHttpServer& s) {
                      s.Add("/feed", httptest::Respond(500, "oops"));
                      return s.Url("/feed");
                    }},
        FailureCase{"ConnectionRefused",
                    [](httptest::LocalHttpServer&) {
                      // Nothing listens on this port, so the connection itself is refused and no
                      // HTTP status comes back.
                      return "http://127.0.0.1:" + std::to_string(httptest::ClosedPort()) + "/feed";
                    }},
        FailureCase{"StallPastTheTimeOut",
                    [](httptest::LocalHttpServer& s) {
                      // The request is accepted but gets no answer, so it is the 0.3 s time limit
                      // that ends it.
                      s.Add("/feed", httptest::Hanging());
                      return s.Url("/feed");
                    }},
        FailureCase{"BodyOverTheCap",
                    [](httptest::LocalHttpServer& s) {
                      // The status is 200, so the failure has to come from the body and not from
                      // the reply code.
                      s.Add("/feed", httptest::Respond(200, std::string(10000, 's')));
                      return s.Url("/feed");
                    }},
        FailureCase{"AddressThatDoesNotDecrypt", [](httptest::LocalHttpServer&) { return std::string(); }},
        FailureCase{"FileAddressLeavingTheAssets",
                    [](httptest::LocalHttpServer&) { return std::string("file:../config/x"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewAdFetchTest, ShowFullScreenBeforeTheFeedArrivesKeepsThePageShut) {
  server.Add("/feed", httptest::Hanging());
  NewAd* manager = MakeManager(server.Url("/feed"));
  eng.RunFrames(2);
  manager->ShowFullScreen();
  EXPECT_FALSE(canvas->enabled());
  EXPECT_FALSE(countdownText->gameObject().activeSelf());
  // Fails only if both are true: a running flag on a hidden countdown is accepted.
  EXPECT_FALSE(timer->timerIsRunning && countdownText->gameObject().activeInHierarchy());
}

TEST_F(NewAdFetchTest, SecondManagerInALaterSceneDestroysItself) {
  server.Add("/feed", httptest::Respond(200, "spliting" + Item("#FS", 5, "com.first")));
  NewAd* first = MakeManager(server.Url("/feed"));
  ASSERT_TRUE(StepUntil([&] { return first->AdObjects.size() == 1; }));
  // Tested after the scenes are unloaded, to see whether the manager outlived the scene it was
  // made in.
  engine::Ref<NewAd> firstRef(first);

  eng.CreateScene("Later");
  eng.UnloadNonPersistentScenes(eng.ActiveScene());
  engine::GameObject* other = engine::GameObject::Create("OtherHouseAds");
  other->AddComponent<NewAd>();
  eng.RunFrames(2);
  EXPECT_EQ(nullptr, engine::GameObject::Find("OtherHouseAds"));
  ASSERT_TRUE(firstRef);
  EXPECT_EQ(firstRef.Get(), NewAd::adsManager.Get());
  // Together with the single request below, this shows that the first manager kept its ads and
  // that the second started no download of its own.
  EXPECT_EQ(1u, firstRef->AdObjects.size());
  EXPECT_EQ(1, server.RequestCount("/feed"));
}

TEST_F(NewAdFetchTest, DemoFeedDecodesThroughItsAssetsFileAddress) {
  NewAd* manager = MakeManager("file:houseads/demo.feed");
  ASSERT_TRUE(StepUntil([&] { return !manager->AdObjects.empty(); }));
  for (const AdObject& ad : manager->AdObjects) {
    EXPECT_GT(Width(ad), 0);
    // find returning 0 means that the address begins with this prefix, not merely that it contains
    // it.
    EXPECT_EQ(0u, ad.appUrl.find("https://play.google.com/store/apps/details?id="));
  }
  EXPECT_TRUE(fullScreenSlot->registered());
}

}  // namespace
