// make-feed and read-feed, run as the studio runs them: real PNG files in, a feed file
// out, read back from the file and over HTTP.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/PngEncoder.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/tools/FeedtoolRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace feedtool_test;

// Each test starts with a valid pass file and two real PNG files in its own scratch folder. The
// images have the sizes that the BN kind (250x350) and the IC kind (200x200) expect, so using one
// for the other kind gives a wrong size on purpose.
class FeedtoolFeedCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    pass = (dir / "pass.txt").string();
    std::ofstream(pass) << "Test pass phrase, 31 chars long\n";
    banner = WritePng("banner.png", 250, 350);
    icon = WritePng("icon.png", 200, 200);
  }

  // Writes an image with every byte set to 128, at four bytes a pixel: 250x350 takes 350000 bytes.
  // Returns the full path, ready to be the last part of an item argument.
  std::string WritePng(const std::string& name, int width, int height) {
    engine::Texture t;
    t.width = width;
    t.height = height;
    t.pixels.assign(size_t(width) * height * 4, 128);
    const std::string path = (dir / name).string();
    // ASSERT_TRUE would not compile here, since it returns without a value and this function
    // returns a string.
    EXPECT_TRUE(engine::SavePngFile(t, path));
    return path;
  }

  ToolRun Feedtool(const std::vector<std::string>& arguments) const { return RunFeedtool(arguments, dir); }

  TempFolder folder{"feedtool-feed"};
  // Copies the path from folder, so it has to be declared after it.
  const fs::path dir = folder.Path();
  std::string pass, banner, icon;
};

TEST_F(FeedtoolFeedCommands, MadeFeedReadsBackFromFileAndUrl) {
  const std::string feed = (dir / "feed.txt").string();
  // The second store id holds characters that mean something in a URL, to show that they cannot
  // change the link.
  ToolRun made = Feedtool({"make-feed", "--pass-file", pass, "--out", feed, "--obfuscate",
                           "BN:com.a.banner:" + banner, "IC:com.b&x=1/../y:" + icon});
  ASSERT_EQ(0, made.exitCode) << made.err;
  // The id is printed as given in the second column and escaped only in the link: & becomes %26, =
  // becomes %3D and / becomes %2F, while dots stay. The size in the third column is the image's
  // own, not the one in the kind's name.
  const std::string expected =
      "Banner250x350 com.a.banner 250x350 https://play.google.com/store/apps/details?id=com.a.banner\n"
      "Icon200x200 com.b&x=1/../y 200x200 "
      "https://play.google.com/store/apps/details?id=com.b%26x%3D1%2F..%2Fy\n";
  ToolRun read = Feedtool({"read-feed", "--pass-file", pass, feed});
  EXPECT_EQ(0, read.exitCode) << read.err;
  EXPECT_EQ(expected, read.out);

  httptest::LocalHttpServer server;
  // Serves the very bytes of the file, so reading by URL must print the same as reading by path.
  server.Add("/feed", httptest::Respond(200, Slurp(feed)));
  read = Feedtool({"read-feed", "--pass-file", pass, server.Url("/feed")});
  EXPECT_EQ(0, read.exitCode) << read.err;
  EXPECT_EQ(expected, read.out);

  server.Add("/gone", httptest::Respond(404, "no"));
  read = Feedtool({"read-feed", "--pass-file", pass, server.Url("/gone")});
  EXPECT_EQ(1, read.exitCode);
  EXPECT_NE(std::string::npos, read.err.find("HTTP status 404"));
}

TEST_F(FeedtoolFeedCommands, ReadFeedSaysWhereAndWhyTheDecodingStops) {
  const std::string feed = (dir / "feed.txt").string();
  ASSERT_EQ(0, Feedtool({"make-feed", "--pass-file", pass, "--out", feed, "FS:com.a:" + icon}).exitCode);
  // Appends a second item behind the good one. Items and bytes count from 0, so this is item 1,
  // and its bytes are 137, 80 and 300: byte 2 is the first that does not fit in 0 to 255.
  std::ofstream(feed, std::ios::app) << "spliting[{bits}]-137-80-300[{/bits}]";
  const ToolRun read = Feedtool({"read-feed", "--pass-file", pass, feed});
  EXPECT_EQ(1, read.exitCode);
  // Position 0 means that the output begins with the good item: what was decoded before the damage
  // is still printed, although the command fails.
  EXPECT_EQ(0u, read.out.find("FullScreen com.a 200x200 "));
  EXPECT_NE(std::string::npos, read.err.find("stops at item 1: image byte 2 is a number above 255"))
      << read.err;

  // Read with another pass phrase, not one link would work: exit 1 and say so.
  const std::string otherPass = (dir / "other.txt").string();
  std::ofstream(otherPass) << "Other pass phrase, 31 chars lon\n";
  // The feed has a single item, so one store id that does not decrypt already means that none
  // does.
  ASSERT_EQ(0, Feedtool({"make-feed", "--pass-file", pass, "--out", feed, "IC:com.a:" + icon}).exitCode);
  const ToolRun wrong = Feedtool({"read-feed", "--pass-file", otherPass, feed});
  EXPECT_EQ(1, wrong.exitCode);
  // The reason for an item stands in its place in the listing on stdout, while the verdict on the
  // whole feed goes to stderr.
  EXPECT_NE(std::string::npos, wrong.out.find("(store id does not decrypt: ")) << wrong.out;
  EXPECT_NE(std::string::npos, wrong.err.find("no store id decrypts with this pass phrase")) << wrong.err;
}

TEST_F(FeedtoolFeedCommands, MakeFeedRefusesBadItemsAndKeepsTheOldFile) {
  const std::string feed = (dir / "feed.txt").string();
  std::ofstream(dir / "not.png") << "text";
  struct Case {
    std::vector<std::string> items;
    int exitCode;
    std::string said;  // on stderr, or on stdout when the feed is written
  };
  // A malformed item argument gives 2: an unknown kind, an empty store id or no file part. A file
  // that is missing or is not a PNG gives 1. A size that differs from the kind's only brings a
  // warning, and an FS item takes the 250x350 banner without one.
  const Case cases[] = {
      {{"XX:com.a:" + icon}, 2, "is not KIND:STORE_ID:PNG_FILE"},
      {{"BN::" + icon}, 2, "is not KIND:STORE_ID:PNG_FILE"},
      {{"BN:com.a"}, 2, "is not KIND:STORE_ID:PNG_FILE"},
      {{"BN:com.a:" + (dir / "missing.png").string()}, 1, "cannot be read or is not a PNG file"},
      {{"BN:com.a:" + (dir / "not.png").string()}, 1, "cannot be read or is not a PNG file"},
      // Taken, with a word: the game stretches an image of another size into the kind's slot.
      {{"BN:com.a:" + icon},
       0,
       "warning: " + icon + " is 200x200, not the 250x350 of its kind; the game stretches it"},
      {{"IC:com.a:" + banner}, 0, "warning: " + banner + " is 250x350, not the 200x200 of its kind"},
      {{"FS:com.a:" + banner}, 0, "wrote 1 item ("},
      {{"FS:com.a:" + banner, "IC:com.b:" + icon}, 0, "wrote 2 items ("},
  };
  for (const Case& c : cases) {
    // Put back before each case, because a case that succeeds replaces the file and the next one
    // needs the old content to compare with.
    std::ofstream(feed) << "old";
    std::vector<std::string> args = {"make-feed", "--pass-file", pass, "--out", feed};
    args.insert(args.end(), c.items.begin(), c.items.end());
    const ToolRun run = Feedtool(args);
    EXPECT_EQ(c.exitCode, run.exitCode) << c.items[0];
    // Searches both outputs joined, since refusals and warnings go to stderr but the "wrote" line
    // goes to stdout.
    EXPECT_NE(std::string::npos, (run.err + run.out).find(c.said))
        << c.items[0] << ": " << run.err << run.out;
    if (c.exitCode != 0) {
      // A refused command must leave the earlier feed as it was, neither emptied nor partly
      // written.
      EXPECT_EQ("old", Slurp(feed));
    }
    // Cases that do not name a warning must not cause one, which covers the refusals as well as
    // the two FS cases.
    if (c.said.find("warning") == std::string::npos) {
      EXPECT_EQ(std::string::npos, run.err.find("warning")) << run.err;
    }
  }
}

}  // namespace
