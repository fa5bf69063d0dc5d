/*
 * Serves small handmade feeds from a local HTTP server, lets the ad manager fetch and decode them,
 * and checks the ads, slots and links that result. In a feed, the word `spliting` stands before
 * each item, and an item holds its kind, image bytes and encrypted store id between tag pairs.
 * Decoding goes item by item and stops at the first malformed one, keeping the ads before it. The
 * last tests call the body reader, the tag search and the address resolver directly, without a
 * server.
 */
#include <gtest/gtest.h>

#include "houseads/FeedDecoder.h"
#include "houseads/UrlEncoding.h"
#include "platform/net/HttpClient.h"
#include "tests/houseads/HouseAdsFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// Each feed is served over HTTP and decoded by the manager, as in the game.
class FeedDecodingTest : public HouseAdsFixture {
 protected:
  // Each call serves its feed under a new path, so the request count starts at zero even when one
  // test fetches several times.
  NewAd* Fetch(const std::string& body) {
    const std::string path = "/feed" + std::to_string(++fetches);
    server.Add(path, httptest::Respond(200, body));
    NewAd* manager = MakeManager(server.Url(path));
    probe = MakeSlot("Probe", AdTypes::Icon200x200);
    // The request has to be seen first: nothing is in flight before it is sent either, so the
    // second wait alone could end too early.
    EXPECT_TRUE(StepUntil([&] { return server.RequestCount(path) == 1; }));
    // The answer arrives in real time, however fast the fixed clock runs frames.
    EXPECT_TRUE(StepUntil([] { return engine::Http().InFlight() == 0; }));
    eng.RunFrames(30);
    // Slots ask for ads every 3 s, so 3.2 s gives each of them at least one chance to do so.
    eng.RunFor(3.2);
    return manager;
  }
  std::vector<AdTypes> Kinds(const NewAd* manager) {
    std::vector<AdTypes> kinds;
    for (const auto& ad : manager->AdObjects) kinds.push_back(ad.AdType);
    return kinds;
  }
  httptest::LocalHttpServer server;
  NewA* probe = nullptr;
  int fetches = 0;
};

using K = AdTypes;

TEST_F(FeedDecodingTest, KindsComeFromTheHeadFieldExactly) {
  // The 17 characters cut off are the length of `[{head}][{/head}]`, which leaves the third item
  // with no head field at all.
  NewAd* m = Fetch("spliting" + Item("#BN", 1, "a") + "spliting" + Item("#FS", 2, "b") + "spliting" +
                   feedtool::WriteFeedItem("", Png(3, 3, 0), Encrypted("c")).substr(17) + "spliting" +
                   Item("#fs", 4, "d") + "spliting" + Item("#IC", 5, "e"));
  // Only the exact `#BN` and `#FS` select the other kinds; a missing head, the lower-case `#fs`
  // and `#IC` all give icons.
  EXPECT_EQ((std::vector<K>{K::Banner250x350, K::FullScreen, K::Icon200x200, K::Icon200x200, K::Icon200x200}),
            Kinds(m));
  // Every item has its own image width, so this list proves that the ads keep the order of the
  // feed.
  std::vector<int> widths;
  for (const auto& ad : m->AdObjects) widths.push_back(Width(ad));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), widths);
  EXPECT_TRUE(fullScreenSlot->registered());
  // The probe takes icons, so it holds the last three of the five ads.
  EXPECT_EQ(3u, probe->heldAds().size());
}

TEST_F(FeedDecodingTest, BadItemStopsTheDecodingThereAndTheFullScreenSlotIsNotFedByIt) {
  struct Case {
    const char* what;
    std::string badItem;
  };
  // Each case breaks one rule of an item: a byte must fit 0 to 255, no number between dashes may
  // be empty, the image must be present, and a closing tag may not come before its opening one.
  const Case cases[] = {
      {"number above 255", "[{head}]#FS[{/head}][{bits}]-137-80-256-71[{/bits}]"},
      {"doubled dash", "[{head}]#FS[{/head}][{bits}]-137--80[{/bits}]"},
      {"trailing dash", "[{head}]#FS[{/head}][{bits}]-137-80-[{/bits}]"},
      {"no image", "[{head}]#FS[{/head}]"},
      {"letters", "[{bits}]-137-8x[{/bits}]"},
      {"closing before opening", "[{head}]#FS[{/head}][{bits}]-1[{/bits}][{/bid}]id[{bid}]"},
      {"trailing separator (empty item)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bad item sits between two good ones: width 7 must survive and width 9 must not appear.
    // An empty bad item puts two separators side by side, which makes an empty item.
    NewAd* m = Fetch("spliting" + Item("#FS", 7, "good") + "spliting" + c.badItem + "spliting" +
                     Item("#FS", 9, "never"));
    ASSERT_EQ(1u, m->AdObjects.size());
    EXPECT_EQ(7, Width(m->AdObjects[0]));
    // Not fed by the decoding; the slot gets its ads when it asks (every 3 s).
    EXPECT_TRUE(fullScreenSlot->registered());
    EXPECT_TRUE(probe->registered());
    // The manager is still used after the scenes are unloaded, so it outlives them and has to be
    // destroyed by hand before the next case makes another.
    eng.UnloadNonPersistentScenes();
    engine::Destroy(&m->gameObject());
    eng.Step();
  }
}

TEST_F(FeedDecodingTest, FeedEndingWithTheSeparatorLeavesTheFullScreenSlotToAskForItsAds) {
  NewAd* m = Fetch("spliting" + Item("#FS", 7, "good") + "spliting");
  EXPECT_EQ(1u, m->AdObjects.size());
  // Fed by its own request, within one refresh of the slot's start.
  EXPECT_TRUE(fullScreenSlot->registered());
}

TEST_F(FeedDecodingTest, StopAtTheFirstItemKeepsTheManagerFetchingForTheRun) {
  // 999 does not fit a byte, so decoding ends at item 0 and the good item behind it is not
  // reached. Without ads the slot stays unregistered and the page stays closed.
  NewAd* m = Fetch(
      "spliting[{bits}]-1-999[{/bits}]"
      "spliting" +
      Item("#FS", 7, "good"));
  EXPECT_TRUE(m->AdObjects.empty());
  EXPECT_FALSE(probe->registered());
  EXPECT_TRUE(probe->gameObject().activeSelf());
  m->ShowFullScreen();
  EXPECT_FALSE(canvas->enabled());
}

TEST_F(FeedDecodingTest, BytesThatAreNotAPngStillMakeAnAdWithAnEmptyImage) {
  NewAd* m =
      Fetch("spliting[{head}]#BN[{/head}][{bits}]-1-2-3[{/bits}][{bid}]" + Encrypted("com.x") + "[{/bid}]");
  ASSERT_EQ(1u, m->AdObjects.size());
  // Zero means the ad has a texture with no pixels; Width would return -1 if it had no texture.
  EXPECT_EQ(0, Width(m->AdObjects[0]));
  EXPECT_EQ("com.x", m->AdObjects[0].bundleId);
}

TEST_F(FeedDecodingTest, IconOnlyFeedStillOpensThePageWithTheAuthoredImage) {
  auto authored = std::make_shared<engine::Sprite>();
  NewAd* m = Fetch("spliting" + Item("", 3, "a"));
  // The sprite is set after the fetch and then left through one more 3 s refresh, which must not
  // replace it as the feed has no full-screen ad.
  fullScreenSlot->image()->sprite = authored;
  eng.RunFor(3.1);
  m->ShowFullScreen();
  EXPECT_TRUE(canvas->enabled());
  EXPECT_EQ(authored, fullScreenSlot->image()->sprite);
}

TEST_F(FeedDecodingTest, StoreIdIsPercentEncodedIntoTheLinkAndATapOpensIt) {
  // The id holds characters with a meaning in a link. `&` becomes %26, so it cannot start a second
  // parameter, and `ü` becomes its two UTF-8 bytes, %C3%BC.
  NewAd* m = Fetch("spliting" + Item("#FS", 3, "com.x&id=evil.com/../#frag ü"));
  ASSERT_EQ(1u, m->AdObjects.size());
  EXPECT_EQ("https://play.google.com/store/apps/details?id=com.x%26id%3Devil.com%2F..%2F%23frag%20%C3%BC",
            m->AdObjects[0].appUrl);
  fullScreenSlot->OnClickListener();
  ASSERT_EQ(1u, engine::Os::RecordedUrls().size());
  EXPECT_EQ(m->AdObjects[0].appUrl, engine::Os::RecordedUrls()[0]);
}

TEST_F(FeedDecodingTest, StoreIdThatDoesNotDecryptGivesAnAdWithoutALink) {
  // The ad is kept although its id cannot be decrypted; its link is empty, and a tap then opens
  // nothing.
  NewAd* m = Fetch("spliting[{head}]#FS[{/head}][{bits}]-1[{/bits}][{bid}]not base64![{/bid}]");
  ASSERT_EQ(1u, m->AdObjects.size());
  EXPECT_EQ("", m->AdObjects[0].appUrl);
  fullScreenSlot->OnClickListener();
  EXPECT_TRUE(engine::Os::RecordedUrls().empty());
}

TEST_F(FeedDecodingTest, BodyIsReadAsAsciiWithTheLeadingSeparatorLettersDropped) {
  // A byte outside ASCII becomes a question mark. The separator is dropped letter by letter, not
  // as a word, so the reversed spelling in the next check goes as well.
  EXPECT_EQ("[{head}]?[{/head}]", FeedDecoder::ReadBody("spliting[{head}]\xC3[{/head}]"));
  EXPECT_EQ("[x", FeedDecoder::ReadBody("gnitilps[x"));
}

TEST(GetBetweenTest, TextBetweenTheFirstTags) {
  NewAd manager;
  struct Case {
    std::string content, expected;
  };
  // The closing tag is looked for after the opening one, so a stray closing tag in front is
  // skipped. If either tag is not found, the result is empty.
  const Case cases[] = {
      {"a[{bid}]xyz[{/bid}]b", "xyz"},
      {"a[{bid}]xyz", ""},
      {"a xyz[{/bid}]", ""},
      {"[{/bid}]q[{bid}]xyz", ""},
      {"[{/bid}][{bid}]one[{/bid}]two[{/bid}]", "one"},
      {"[{bid}]first[{/bid}][{bid}]second[{/bid}]", "first"},
      {"[{bid}][{/bid}]", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, manager.GetBetween(c.content, "[{bid}]", "[{/bid}]")) << c.content;
}

TEST(FeedAddressTest, RelativeFileAddressesStayInsideTheAssetsFolder) {
  struct Case {
    std::string address;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"https://ads.example/feed.txt", "https://ads.example/feed.txt"},
      {"file:///srv/feed.txt", "file:///srv/feed.txt"},
      {"file:houseads/demo.feed", "file:///a%20b/houseads/demo.feed"},
      {"file:houseads/../../etc/passwd", std::nullopt},
      {"file:/etc/passwd", std::nullopt},
      {"file:houseads//x", std::nullopt},
      {"file:houseads/%2e%2e/x", std::nullopt},
      {"file:", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ResolveFeedAddress(c.address, "/a b")) << c.address;
}

}  // namespace
