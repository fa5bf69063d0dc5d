// Runs the built feedtool program the way the studio does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/FeedtoolRun.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace feedtool_test;

// Gives each test a scratch folder of its own with two pass phrase files in it, so tests share no
// files. The folder goes when the fixture does, even after a failed assertion.
class FeedtoolBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    passFile_ = (dir_ / "pass.txt").string();
    otherPassFile_ = (dir_ / "other.txt").string();
    // Both phrases are exactly 31 characters, the length a pass file must hold, so a failure with
    // the other one comes from decoding and not from reading the file. One file ends with a line
    // break and the other does not, as both forms are accepted. Each temporary stream closes at
    // the end of its statement, so the text is on disk before the tool runs.
    std::ofstream(passFile_) << "Test pass phrase, 31 chars long\n";
    std::ofstream(otherPassFile_) << "Other pass phrase, 31 chars lon";
  }

  ToolRun Feedtool(const std::vector<std::string>& arguments) const { return RunFeedtool(arguments, dir_); }

  TempFolder folder_{"feedtool"};
  // Must stay below folder_: members are initialized in the order they are declared, and this one
  // copies the path of the folder made there.
  const std::filesystem::path dir_ = folder_.Path();
  std::string passFile_;
  std::string otherPassFile_;
};

// The tool ends its output with a line break, which must not become part of the next command's
// argument. Without a line break, find gives npos and the whole text comes back.
std::string Line(const std::string& out) { return out.substr(0, out.find('\n')); }

}  // namespace

TEST_F(FeedtoolBinary, EncodedIdsAndTextsRoundTrip) {
  const std::string id = "ca-app-pub-3940256099942544/1033173712";
  const ToolRun encoded = Feedtool({"encode-id", "--pass-file", passFile_, id});
  ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
  // Also covers the option's other spelling, with the value joined by an equals sign.
  const ToolRun again = Feedtool({"encode-id", "--pass-file=" + passFile_, id});
  EXPECT_NE(Line(encoded.out), Line(again.out));  // fresh salt and IV each time

  const ToolRun decoded = Feedtool({"decode-id", "--pass-file", passFile_, Line(encoded.out)});
  EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_EQ(decoded.out, id + "\n");
  // Text that is not Base64-shaped comes back unchanged, as in the game.
  EXPECT_EQ(Feedtool({"decode-id", "--pass-file", passFile_, id}).out, id + "\n");

  const std::string url = "http://127.0.0.1:8080/feed.txt";
  for (const bool obfuscate : {false, true}) {
    std::vector<std::string> arguments = {"encode-text", "--pass-file", passFile_, url};
    if (obfuscate) arguments.insert(arguments.begin() + 1, "--obfuscate");
    const ToolRun text = Feedtool(arguments);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    if (obfuscate) {
      EXPECT_NE(text.out.find("*_*"), std::string::npos);
    }
    const ToolRun plain = Feedtool({"decode-text", "--pass-file", passFile_, Line(text.out)});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out, url + "\n");
  }
}

TEST_F(FeedtoolBinary, DecodeFailureExitsWithOne) {
  const ToolRun encoded = Feedtool({"encode-id", "--pass-file", passFile_, "ca-app-pub-1/2"});
  const ToolRun wrong = Feedtool({"decode-id", "--pass-file", otherPassFile_, Line(encoded.out)});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_TRUE(wrong.out.empty());
  // The expected text stops at the opening parenthesis, so the detailed reason behind it may
  // change without breaking the test.
  EXPECT_NE(
      wrong.err.find("feedtool decode-id: the text looks like an encoded id but does not decode with this "
                     "pass phrase ("),
      std::string::npos)
      << wrong.err;
  EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 1) << "said once: " << wrong.err;
  // Neither the phrase that was tried nor the right one may show up in the error output.
  EXPECT_EQ(wrong.err.find("Test pass phrase"), std::string::npos);
  EXPECT_EQ(wrong.err.find("Other pass phrase"), std::string::npos);

  // decode-text is stricter than decode-id: text that is not Base64, such as this one with a
  // space, is a failure here and is not handed back unchanged.
  EXPECT_EQ(Feedtool({"decode-text", "--pass-file", passFile_, "QUJD"}).exitCode, 1);
  EXPECT_EQ(Feedtool({"decode-text", "--pass-file", passFile_, "no base64"}).exitCode, 1);
  const ToolRun missingFile = Feedtool({"encode-id", "--pass-file", (dir_ / "none.txt").string(), "x"});
  EXPECT_EQ(missingFile.exitCode, 1);
  EXPECT_NE(missingFile.err.find("cannot read"), std::string::npos);
}

TEST_F(FeedtoolBinary, UsageErrorsExitWithTwoAndHelpWithZero) {
  // Each entry is a command line that is wrong in itself, which gives 2. A well-formed command
  // that fails in its work gives 1, as in the test above.
  const std::vector<std::vector<std::string>> usageErrors = {
      {},
      {"no-such-command"},
      {"encode-id", "text"},                                          // no --pass-file
      {"encode-id", "--pass-file", passFile_},                        // no TEXT
      {"encode-id", "--pass-file", passFile_, "a", "b"},              // two TEXTs
      {"decode-id", "--pass-file"},                                   // option without value
      {"decode-text", "--obfuscate", "--pass-file", passFile_, "x"},  // not an option of decode
  };
  for (const auto& arguments : usageErrors) {
    const ToolRun run = Feedtool(arguments);
    // The first case has no arguments at all, so arguments[0] may only be read after the check for
    // empty.
    EXPECT_EQ(run.exitCode, 2) << (arguments.empty() ? "" : arguments[0]) << ": " << run.err;
    EXPECT_FALSE(run.err.empty());
  }
  const ToolRun help = Feedtool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* command : {"encode-id", "decode-id", "encode-text", "decode-text"}) {
    EXPECT_NE(help.out.find(command), std::string::npos);
    // Help for a command has to work without the pass file and TEXT that the command otherwise
    // demands.
    const ToolRun commandHelp = Feedtool({command, "--help"});
    EXPECT_EQ(commandHelp.exitCode, 0);
    EXPECT_NE(commandHelp.out.find(std::string("feedtool ") + command), std::string::npos);
  }
}

TEST_F(FeedtoolBinary, TextStartingWithADashFollowsDoubleDash) {
  const ToolRun encoded = Feedtool({"encode-id", "--pass-file", passFile_, "--", "-dash-id"});
  ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
  EXPECT_EQ(Feedtool({"decode-id", "--pass-file", passFile_, Line(encoded.out)}).out, "-dash-id\n");
}
