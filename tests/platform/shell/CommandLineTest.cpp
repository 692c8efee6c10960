/*
 * Feeds argument lists to ParseCommandLine and checks the options it fills, the exit code it asks
 * for and the text it prints. An empty exit code means the program should go on and run; 0 follows
 * help or version, and kExitUsage follows a mistake, with the fault on the first line of the error
 * text and the usage after it. Most cases go through the Parse helper. The fixture with a
 * temporary folder supplies real paths for mistakes that depend on what is on disk.
 */
#include "platform/shell/CommandLine.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace rs {
namespace {

// Everything one parse produced. The options are meaningful for a run only while exit is empty.
struct Parsed {
  std::optional<int> exit;
  AppOptions options;
  std::string out;
  std::string err;
};

// Puts the program name in front, as in argv, and presets the folder and version to values that
// are easy to recognise, so a test can tell whether the parser replaced them. The array has no
// closing null pointer, so the parser must go by the count.
Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "rollstack");
  Parsed p;
  p.options.dataDir = "/compiled/default";
  p.options.version = "9.8.7";
  std::ostringstream out, err;
  p.exit = ParseCommandLine(static_cast<int>(args.size()), args.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLineTest, BadOptionsAndValuesExitWithTwo) {
  // Some entries are bad only in combination: --frames and --seconds exclude each other, and a
  // screenshot cannot be taken headless. The window entries cover a missing height as well as
  // sizes that are too small and too large.
  const std::vector<std::vector<const char*>> bad{
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--frames", "ten"},
      {"--seconds", "0"},
      {"--frames", "10", "--seconds", "2"},
      {"--seed", "abc"},
      {"--seed", "-1"},
      {"--window", "540"},
      {"--window", "540x"},
      {"--window", "10x10"},
      {"--window", "540x99999"},
      {"--data", "/no/such/folder"},
      {"--screenshot", "shot.jpg"},
      {"--demo", "no-such-demo"},
      {"--log-level", "loud"},
      {"--headless", "--screenshot", "shot.png"},
      {"--no-such-option"},
      {"stray"},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const char* a : args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const Parsed p = Parse(args);
    ASSERT_TRUE(p.exit.has_value());
    EXPECT_EQ(*p.exit, kExitUsage);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(p.err.rfind("rollstack: ", 0), 0u) << "one line naming the fault first: " << p.err;
    EXPECT_NE(p.err.find("--headless"), std::string::npos) << "then the usage";
  }
}

TEST(CommandLineTest, GoodOptionsFillTheOptions) {
  // The --data value is /tmp because the option is refused when the folder does not exist. The
  // preference file is under no such rule, so p.db need not be there.
  const Parsed p = Parse({"--headless", "--frames", "120", "--seed", "42", "--prefs", "p.db", "--data", "/tmp",
                          "--window", "720x1560", "--log-level", "debug"});
  ASSERT_FALSE(p.exit.has_value()) << p.err;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 120);
  ASSERT_TRUE(p.options.seed.has_value());
  EXPECT_EQ(*p.options.seed, 42u);
  EXPECT_EQ(p.options.prefsPath, "p.db");
  EXPECT_EQ(p.options.dataDir, "/tmp");
  EXPECT_EQ(p.options.windowWidth, 720);
  EXPECT_EQ(p.options.windowHeight, 1560);
  EXPECT_EQ(p.options.logLevel, "debug");
  const Parsed demo = Parse({"--demo", "widgets", "--headless", "--frames", "5", "--seed", "1"});
  ASSERT_FALSE(demo.exit.has_value()) << demo.err;
  EXPECT_EQ(demo.options.demo, "widgets");

  // Options that are left out keep their defaults, which is why the window is still 540 by 1170 at
  // the end.
  const Parsed defaults = Parse({"--seconds", "2.5", "--screenshot", "out.png", "--fullscreen"});
  ASSERT_FALSE(defaults.exit.has_value()) << defaults.err;
  EXPECT_DOUBLE_EQ(defaults.options.seconds, 2.5);
  EXPECT_EQ(defaults.options.screenshotPath, "out.png");
  EXPECT_TRUE(defaults.options.fullscreen);
  EXPECT_FALSE(defaults.options.seed.has_value()) << "no --seed: the run seeds from the clock";
  EXPECT_EQ(defaults.options.windowWidth, 540);
  EXPECT_EQ(defaults.options.windowHeight, 1170);
}

TEST(CommandLineTest, ContentFolderComesFromDataThenEnvironmentThenBuild) {
  const char* old = std::getenv("ROLLSTACK_CONTENT");
  // Copied into a string because the pointer from getenv may stop being valid once the variable is
  // changed.
  const std::string saved = old != nullptr ? old : "";
  // The environment belongs to the whole process, so the variable is cleared for the first case
  // and put back at the end. The checks between are EXPECT and not ASSERT, so a failure does not
  // skip the restoring line.
  unsetenv("ROLLSTACK_CONTENT");
  EXPECT_EQ(Parse({}).options.dataDir, "/compiled/default");
  setenv("ROLLSTACK_CONTENT", "/from/env", 1);
  EXPECT_EQ(Parse({}).options.dataDir, "/from/env");
  // The variable is still set here, which shows that the option wins over it.
  EXPECT_EQ(Parse({"--data", "/tmp"}).options.dataDir, "/tmp");
  if (old != nullptr) setenv("ROLLSTACK_CONTENT", saved.c_str(), 1); else unsetenv("ROLLSTACK_CONTENT");
}

TEST(CommandLineTest, VideoAnswersAndTheDevelopmentRunAreOptions) {
  const Parsed none = Parse({});
  EXPECT_EQ(none.options.videos, "") << "without --videos the player answers";
  EXPECT_FALSE(none.options.editor);
  for (const char* answer : {"accept", "decline"}) {
    const Parsed p = Parse({"--videos", answer, "--editor"});
    ASSERT_FALSE(p.exit.has_value()) << p.err;
    EXPECT_EQ(p.options.videos, answer);
    EXPECT_TRUE(p.options.editor);
  }
  // The empty string is refused when typed, although it is also the value the option has when it
  // is absent.
  for (const char* bad : {"yes", "player", ""}) {
    const Parsed p = Parse({"--videos", bad});
    ASSERT_TRUE(p.exit.has_value()) << bad;
    EXPECT_EQ(*p.exit, kExitUsage);
  }
}

TEST(CommandLineTest, HelpAndVersionExitWithZero) {
  const Parsed help = Parse({"--help"});
  // Exit holds a value here although nothing went wrong: 0 means stop successfully, while no value
  // means carry on. The text goes to the normal output, not the error stream.
  ASSERT_TRUE(help.exit.has_value());
  EXPECT_EQ(*help.exit, 0);
  EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
  const Parsed version = Parse({"--version"});
  ASSERT_TRUE(version.exit.has_value());
  EXPECT_EQ(*version.exit, 0);
  EXPECT_NE(version.out.find("9.8.7"), std::string::npos);
}

namespace fs = std::filesystem;

// A folder of the test's own, with a sub-folder whose name looks like a file.
class CommandLineFilesTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    // Must come first, since the base class prepares the folder that dir_ names.
    TempFolderTest::SetUp();
    // A folder with a picture's extension gets past the check of the file name, so the refusal has
    // to come from looking at the disk.
    fs::create_directory(dir_ + "/shot.png");
    // Writing an empty text still creates the file, and the temporary stream closes it at the end
    // of the statement.
    std::ofstream(dir_ + "/input.jsonl") << "";
  }
};

// The mistakes a new user makes, each with the words that tell them what went wrong.
TEST_F(CommandLineFilesTest, MistakesAreRefusedWithTwoAndAMessageThatNamesThem) {
  // These strings must outlive the table below, which keeps plain pointers into them.
  const std::string folderShot = dir_ + "/shot.png";
  const std::string missingFolder = dir_ + "/no-such-folder/out.png";
  const std::string journalInMissingFolder = dir_ + "/no-such-folder/run.jsonl";
  const std::string input = dir_ + "/input.jsonl";
  struct Case {
    std::vector<const char*> args;
    std::string message;
  };
  // The number cases are ones that common conversion functions let through: nan, inf and
  // hexadecimal read as doubles, 1e999 overflows to infinity, and -1 wraps round when read as
  // unsigned. The seed 18446744073709551616 is 2 to the power 64, one more than 64 bits can hold.
  // Later entries use options that are valid alone but have no effect with the chosen demo or
  // subcommand, and these are refused instead of ignored.
  const std::vector<Case> cases{
      {{"--seconds", "nan"}, "must be a number more than 0 seconds, got \"nan\""},
      {{"--seconds", "inf"}, "more than 0 seconds"},
      {{"--seconds", "-2"}, "more than 0 seconds"},
      {{"--seconds", "1e999"}, "more than 0 seconds"},
      {{"--seconds", "0x10"}, "more than 0 seconds"},
      {{"--publisher-delay", "nan"}, "must be a number from 0 to 3600 seconds"},
      {{"--publisher-delay", "-0.5"}, "from 0 to 3600 seconds"},
      {{"--publisher-delay", "-inf"}, "from 0 to 3600 seconds"},
      {{"--publisher-delay", "4000"}, "from 0 to 3600 seconds"},
      {{"--seed", "18446744073709551616"}, "from 0 to 18446744073709551615"},
      {{"--seed", "-1"}, "from 0 to 18446744073709551615"},
      {{"--seed", "1.5"}, "whole number"},
      {{"--frames", "nan"}, "--frames"},
      {{"--level", "0"}, "--level"},
      {{"--prefs", ""}, "empty"},
      {{"--journal", ""}, "empty"},
      {{"--record", ""}, "empty"},
      {{"--input", ""}, "empty"},
      {{"--data", ""}, "empty"},
      {{"--screenshot", folderShot.c_str()}, "is a folder"},
      {{"--screenshot", missingFolder.c_str()}, "does not exist"},
      {{"--journal", journalInMissingFolder.c_str()}, "does not exist"},
      {{"--journal", dir_.c_str()}, "is a folder"},
      {{"--demo", "ui", "--journal", "run.jsonl"}, "--journal has no meaning for --demo ui"},
      {{"--demo", "ui", "--ads", "no-fill"}, "--ads has no meaning for --demo ui"},
      {{"--demo", "ui", "--level", "3"}, "--level has no meaning for --demo ui"},
      {{"--demo", "ui", "--input", input.c_str()}, "--input has no meaning for --demo ui"},
      {{"--demo", "ui", "--prefs", "p.sqlite"}, "--prefs has no meaning for --demo ui"},
      {{"prefs", "list", "--journal", "run.jsonl"}, "--journal has no meaning for the prefs subcommand"},
      {{"--headless", "events"}, "--headless has no meaning for the events subcommand"},
      {{"prefs", "list", "--prefs", ""}, "empty"},
      {{"events", "list"}, "list"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const Parsed p = Parse(c.args);
    ASSERT_TRUE(p.exit.has_value());
    EXPECT_EQ(*p.exit, kExitUsage);
    // Looks at the first line alone, because the usage text that follows names the options too and
    // could match by accident. With no line feed the whole text is taken.
    const std::string first = p.err.substr(0, p.err.find('\n'));
    EXPECT_NE(first.find(c.message), std::string::npos) << first;
    EXPECT_LT(first.size(), 300u) << "a line a person reads, not a 309-digit bound";
  }
}

TEST(CommandLineTest, OptionsGoOnEitherSideOfASubcommand) {
  struct Case {
    std::vector<const char*> args;
    std::string command;
    std::vector<std::string> words;
  };
  // The words keep their order, and neither an option nor its value is left among them. The -5
  // after set is a value to store and must not be taken for an unknown option.
  const std::vector<Case> cases{
      {{"prefs", "list", "--prefs", "mine.sqlite"}, "prefs", {"list"}},
      {{"--prefs", "mine.sqlite", "prefs", "get", "EarnedCoins"}, "prefs", {"get", "EarnedCoins"}},
      {{"prefs", "set", "EarnedCoins", "-5", "--prefs", "mine.sqlite"}, "prefs", {"set", "EarnedCoins", "-5"}},
      {{"events", "--prefs", "mine.sqlite"}, "events", {}},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    ASSERT_FALSE(p.exit.has_value()) << p.err;
    EXPECT_EQ(p.options.command, c.command);
    EXPECT_EQ(p.options.commandArgs, c.words);
    // The path is the same wherever --prefs stood, before the subcommand or after its words.
    EXPECT_EQ(p.options.prefsPath, "mine.sqlite");
  }
}

TEST(CommandLineTest, LimitsAreReadAsTheyAreWritten) {
  // The seed is the largest 64-bit value, one less than the number refused above, so it must not
  // pass through a double, which would round it. A delay of 0 is allowed, while --seconds has to
  // be more than 0.
  const Parsed p = Parse({"--seed", "18446744073709551615", "--publisher-delay", "0", "--seconds", "0.25"});
  ASSERT_FALSE(p.exit.has_value()) << p.err;
  EXPECT_EQ(p.options.seed, 18446744073709551615u);
  EXPECT_EQ(p.options.publisherDelay, 0.0);
  EXPECT_DOUBLE_EQ(p.options.seconds, 0.25);
}

TEST(CommandLineTest, HelpListsTheSubcommands) {
  const Parsed help = Parse({"--help"});
  // Matches the wording exactly, so a change to the subcommands' usage line has to be made here as
  // well.
  EXPECT_NE(help.out.find("prefs list | get KEY | set KEY VALUE | reset"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("events"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace rs
