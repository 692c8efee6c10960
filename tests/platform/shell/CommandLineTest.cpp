#include "platform/shell/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace rs {
namespace {

struct Parsed {
  std::optional<int> exit;
  AppOptions options;
  std::string out;
  std::string err;
};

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
    EXPECT_EQ(p.err.rfind("rollstack: ", 0), 0u) << "one line naming the fault first: " << p.err;
    EXPECT_NE(p.err.find("--headless"), std::string::npos) << "then the usage";
  }
}

TEST(CommandLineTest, GoodOptionsFillTheOptions) {
  const Parsed p = Parse({"--headless", "--frames", "120", "--seed", "42", "--prefs", "p.db", "--data", "/tmp",
                          "--window", "720x1560", "--demo", "widgets", "--log-level", "debug"});
  ASSERT_FALSE(p.exit.has_value()) << p.err;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 120);
  ASSERT_TRUE(p.options.seed.has_value());
  EXPECT_EQ(*p.options.seed, 42u);
  EXPECT_EQ(p.options.prefsPath, "p.db");
  EXPECT_EQ(p.options.dataDir, "/tmp");
  EXPECT_EQ(p.options.windowWidth, 720);
  EXPECT_EQ(p.options.windowHeight, 1560);
  EXPECT_EQ(p.options.demo, "widgets");
  EXPECT_EQ(p.options.logLevel, "debug");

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
  const std::string saved = old != nullptr ? old : "";
  unsetenv("ROLLSTACK_CONTENT");
  EXPECT_EQ(Parse({}).options.dataDir, "/compiled/default");
  setenv("ROLLSTACK_CONTENT", "/from/env", 1);
  EXPECT_EQ(Parse({}).options.dataDir, "/from/env");
  EXPECT_EQ(Parse({"--data", "/tmp"}).options.dataDir, "/tmp");
  if (old != nullptr) setenv("ROLLSTACK_CONTENT", saved.c_str(), 1); else unsetenv("ROLLSTACK_CONTENT");
}

TEST(CommandLineTest, HelpAndVersionExitWithZero) {
  const Parsed help = Parse({"--help"});
  ASSERT_TRUE(help.exit.has_value());
  EXPECT_EQ(*help.exit, 0);
  EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
  const Parsed version = Parse({"--version"});
  ASSERT_TRUE(version.exit.has_value());
  EXPECT_EQ(*version.exit, 0);
  EXPECT_NE(version.out.find("9.8.7"), std::string::npos);
}

}  // namespace
}  // namespace rs
