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

namespace {

namespace fs = std::filesystem;
using namespace feedtool_test;

class FeedtoolFeedCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/feedtool-feed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    pass = (dir / "pass.txt").string();
    std::ofstream(pass) << "Test pass phrase, 31 chars long\n";
    banner = WritePng("banner.png", 250, 350);
    icon = WritePng("icon.png", 200, 200);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string WritePng(const std::string& name, int width, int height) {
    engine::Texture t;
    t.width = width;
    t.height = height;
    t.pixels.assign(size_t(width) * height * 4, 128);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(engine::SavePngFile(t, path));
    return path;
  }

  ToolRun Feedtool(const std::vector<std::string>& arguments) const { return RunFeedtool(arguments, dir); }

  fs::path dir;
  std::string pass, banner, icon;
};

TEST_F(FeedtoolFeedCommands, MadeFeedReadsBackFromFileAndUrl) {
  const std::string feed = (dir / "feed.txt").string();
  ToolRun made = Feedtool({"make-feed", "--pass-file", pass, "--out", feed, "--obfuscate", "BN:com.a.banner:" + banner,
                           "IC:com.b&x=1/../y:" + icon});
  ASSERT_EQ(0, made.exitCode) << made.err;
  const std::string expected =
      "Banner250x350 com.a.banner 250x350 https://play.google.com/store/apps/details?id=com.a.banner\n"
      "Icon200x200 com.b&x=1/../y 200x200 https://play.google.com/store/apps/details?id=com.b%26x%3D1%2F..%2Fy\n";
  ToolRun read = Feedtool({"read-feed", "--pass-file", pass, feed});
  EXPECT_EQ(0, read.exitCode) << read.err;
  EXPECT_EQ(expected, read.out);

  httptest::LocalHttpServer server;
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
  std::ofstream(feed, std::ios::app) << "spliting[{bits}]-137-80-300[{/bits}]";
  const ToolRun read = Feedtool({"read-feed", "--pass-file", pass, feed});
  EXPECT_EQ(1, read.exitCode);
  EXPECT_EQ(0u, read.out.find("FullScreen com.a 200x200 "));
  EXPECT_NE(std::string::npos, read.err.find("stops at item 1: image byte 2 is a number above 255")) << read.err;
}

TEST_F(FeedtoolFeedCommands, MakeFeedRefusesBadItemsAndKeepsTheOldFile) {
  const std::string feed = (dir / "feed.txt").string();
  std::ofstream(feed) << "old";
  std::ofstream(dir / "not.png") << "text";
  struct Case {
    std::vector<std::string> items;
    int exitCode;
  };
  const Case cases[] = {{{"XX:com.a:" + icon}, 2},
                        {{"BN::" + icon}, 2},
                        {{"BN:com.a"}, 2},
                        {{"BN:com.a:" + (dir / "missing.png").string()}, 1},
                        {{"BN:com.a:" + (dir / "not.png").string()}, 1}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"make-feed", "--pass-file", pass, "--out", feed};
    args.insert(args.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(c.exitCode, Feedtool(args).exitCode) << c.items[0];
    EXPECT_EQ("old", Slurp(feed));
  }
}

}  // namespace
