/*
 * Checks the operating system helpers: opening web addresses, the quit flag and the application
 * identifier. OpenURL first refuses addresses it does not accept, then records the rest, and in
 * Launch mode also starts the opener program. All of this is static state shared by the whole
 * process, so the fixture puts it back around each test.
 */
#include "platform/os/Os.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "build_settings.h"
#include "platform/core/Log.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Os;

class OsTest : public ::testing::Test {
 protected:
  // Resetting before and after means a test neither inherits settings nor leaves Launch mode or a
  // fake opener behind, even when it fails.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Os::SetUrlMode(Os::UrlMode::Record);
    Os::SetUrlOpener("xdg-open");
    Os::ClearRecordedUrls();
    Os::ClearQuitRequest();
  }
};

TEST_F(OsTest, RecordModeRemembersUrlsInOrderWithoutLaunching) {
  EXPECT_EQ(Os::GetUrlMode(), Os::UrlMode::Record);
  Os::SetUrlOpener("/nonexistent/opener");  // would fail if anything were launched
  EXPECT_TRUE(Os::OpenURL("https://play.example.com/store/apps/details?id=com.a"));
  // The scheme matches in any letter case, and the address is recorded exactly as given, space
  // included.
  EXPECT_TRUE(Os::OpenURL("HTTP://example.com/b c"));
  EXPECT_EQ(Os::RecordedUrls(),
            (std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.a",
                                      "HTTP://example.com/b c"}));
  Os::ClearRecordedUrls();
  EXPECT_TRUE(Os::RecordedUrls().empty());
}

TEST_F(OsTest, OnlyPlainHttpUrlsAreOpened) {
  engine::LogCapture log;
  for (const std::string& url :
       {std::string(""), std::string("https://"), std::string("file:///etc/passwd"),
        std::string("javascript:alert(1)"), std::string("-h"), std::string("market://details?id=x"),
        std::string("https://x/\nfake log line"), std::string("https://x/\0y", 11)}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(Os::OpenURL(url));
  }
  EXPECT_TRUE(Os::RecordedUrls().empty());
  // Eight addresses, one refusal logged for each.
  EXPECT_EQ(log.Count("Os: refused to open"), 8u);
  // One address contains a line break; logged as it stands, it would start a line that looks like
  // a separate message.
  for (const auto& line : log.Texts()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

TEST_F(OsTest, ShellMetacharactersStayInOneArgument) {
  const std::string url = "https://x.example/?id=a;rm -rf ~ & echo $(id) `id` | cat > /tmp/o \"q\" 'q'";
  // Exactly two elements: the program and the untouched address, with nothing split at spaces or
  // quotes.
  EXPECT_EQ(Os::UrlOpenerArguments(url), (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(OsTest, LaunchModeStartsTheOpenerWithTheUrlAsItsOnlyArgument) {
  const TempFolder dir("os");
  const auto opener = dir / "opener";
  const auto out = dir / "args";
  {
    // The inner block closes the script, so it is completely written before it is run.
    std::ofstream script(opener);
    // The script writes its argument count and first argument to "args.part", then renames it to
    // "args". The test waits for "args", so it never reads a half-written file.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args.part").string() << "\"\nmv \""
           << (dir / "args.part").string() << "\" \"" << out.string() << "\"\n";
  }
  // A file made by ofstream is not executable, and the opener could not start without this.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

  Os::SetUrlMode(Os::UrlMode::Launch);
  Os::SetUrlOpener(opener.string());
  // If a shell ever read this address, the part after the semicolon would create "pwned"; its
  // absence is checked below.
  const std::string url = "https://x.example/?id=a;touch " + (dir / "pwned").string() + " $(id)";
  ASSERT_TRUE(Os::OpenURL(url));
  // The opener runs in a process of its own: wait for what it writes.
  EXPECT_TRUE(PollUntil([&] { return std::filesystem::exists(out); }));
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  // Launch mode records the address as well as starting the opener.
  EXPECT_EQ(Os::RecordedUrls(), std::vector<std::string>{url});

  Os::SetUrlOpener((dir / "missing").string());
  engine::LogCapture log;
  // A program that cannot be started is reported to the caller directly, through the return value.
  EXPECT_FALSE(Os::OpenURL("https://x.example/"));
  EXPECT_TRUE(log.Contains("Os: cannot start"));
}

TEST_F(OsTest, QuitSetsTheFlagTheRunnerReads) {
  engine::LogCapture log;
  EXPECT_FALSE(Os::QuitRequested());
  Os::Quit();
  // The second call finds the flag already set and must not log again, hence the count of 1.
  Os::Quit();
  EXPECT_TRUE(Os::QuitRequested());
  EXPECT_EQ(log.Count("Os: quit requested"), 1u);
  Os::ClearQuitRequest();
  EXPECT_FALSE(Os::QuitRequested());
}

TEST_F(OsTest, ApplicationIdentifierIsTheBuildSetting) {
  EXPECT_EQ(Os::ApplicationIdentifier(), build_settings::kAppId);
  // Without this, two empty identifiers would pass the comparison above.
  EXPECT_FALSE(Os::ApplicationIdentifier().empty());
}

}  // namespace
