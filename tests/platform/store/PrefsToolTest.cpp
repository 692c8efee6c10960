#include "platform/store/PrefsTool.h"

#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace rs {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun RunTool(PreferenceStore& store, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunPrefsTool(store, args, out, err);
  return {status, out.str(), err.str()};
}

TEST(PrefsToolTest, ATesterSessionSetsListsGetsAndResets) {
  auto store = PreferenceStore::OpenInMemory();
  EXPECT_EQ(RunTool(*store, {"set", "EarnedCoins", "300"}).status, 0);
  EXPECT_EQ(RunTool(*store, {"set", "CurrentLevelIndex", "-1"}).status, 0);
  EXPECT_EQ(RunTool(*store, {"set", "EarnedCoins", "2147483647"}).status, 0);

  const ToolRun list = RunTool(*store, {"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "CurrentLevelIndex\t-1\nEarnedCoins\t2147483647\n");

  const ToolRun get = RunTool(*store, {"get", "EarnedCoins"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "2147483647\n");

  const ToolRun missing = RunTool(*store, {"get", "AudioActive"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("AudioActive"), std::string::npos);

  const ToolRun reset = RunTool(*store, {"reset"});
  EXPECT_EQ(reset.status, 0);
  EXPECT_NE(reset.out.find("removed 2 preferences"), std::string::npos) << reset.out;
  EXPECT_EQ(RunTool(*store, {"list"}).out, "");
}

TEST(PrefsToolTest, ValuesAreReadAsWholeDecimalNumbers) {
  const std::vector<std::pair<std::string, int>> accepted = {
      {"+5", 5}, {"007", 7}, {"-2147483648", INT_MIN}, {"0", 0}};
  auto store = PreferenceStore::OpenInMemory();
  for (const auto& [text, value] : accepted) {
    EXPECT_EQ(RunTool(*store, {"set", "K", text}).status, 0) << text;
    EXPECT_EQ(store->GetInt("K", 99), value) << text;
  }
}

TEST(PrefsToolTest, MistakesExitWithStatus2AndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, "missing command"},
      {{"frob"}, "unknown command 'frob'"},
      {{"get"}, "wrong number of arguments"},
      {{"list", "EarnedCoins"}, "wrong number of arguments"},
      {{"set", "EarnedCoins"}, "wrong number of arguments"},
      {{"set", "EarnedCoins", "1", "2"}, "wrong number of arguments"},
      {{"set", "EarnedCoins", "2147483648"}, "outside the 32-bit range"},
      {{"set", "EarnedCoins", "-2147483649"}, "outside the 32-bit range"},
      {{"set", "EarnedCoins", "99999999999999999999"}, "outside the 32-bit range"},
      {{"set", "EarnedCoins", "12abc"}, "not a whole number"},
      {{"set", "EarnedCoins", ""}, "not a whole number"},
      {{"set", "EarnedCoins", " 5"}, "not a whole number"},
      {{"set", "EarnedCoins", "0x10"}, "not a whole number"},
      {{"set", "EarnedCoins", "1.5"}, "not a whole number"},
      {{"set", "EarnedCoins", "+-5"}, "not a whole number"},
      {{"set", "", "5"}, "key must not be empty"},
  };
  auto store = PreferenceStore::OpenInMemory();
  for (const Case& c : cases) {
    const ToolRun run = RunTool(*store, c.args);
    EXPECT_EQ(run.status, 2) << testing::PrintToString(c.args);
    EXPECT_NE(run.err.find(c.message), std::string::npos)
        << testing::PrintToString(c.args) << ": " << run.err;
  }
  EXPECT_EQ(store->List(), Entries{});
}

TEST(PrefsToolTest, HelpGoesToStandardOutput) {
  auto store = PreferenceStore::OpenInMemory();
  const ToolRun help = RunTool(*store, {"help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("set KEY VALUE"), std::string::npos);
  EXPECT_NE(help.out.find(store->Path()), std::string::npos);
}

}  // namespace
}  // namespace rs
