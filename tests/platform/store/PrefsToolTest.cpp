/*
 * Drives the preference command-line tool inside the test process and checks the exit status, the
 * normal output and the error text of its runs. The first tests hand the tool an in-memory store,
 * so state carries over from one run to the next through that object. The later ones hand it a
 * path in a temporary folder, where snapshots of names and bytes show what a run left on disk.
 * Status 0 stands for success, 1 for a value or store that cannot be read, and 2 for a mistake in
 * the words.
 */
#include "platform/store/PrefsTool.h"

#include "platform/store/PreferenceStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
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

// A run given a path shares no store object with the run before it, so a value set by one run must
// reach the next through the file.
ToolRun RunTool(const std::string& path, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunPrefsTool(path, args, out, err);
  return {status, out.str(), err.str()};
}

TEST(PrefsToolTest, ATesterSessionSetsListsGetsAndResets) {
  auto store = PreferenceStore::OpenInMemory();
  EXPECT_EQ(RunTool(*store, {"set", "EarnedCoins", "300"}).status, 0);
  EXPECT_EQ(RunTool(*store, {"set", "CurrentLevelIndex", "-1"}).status, 0);
  // Setting a key again replaces its value: 300 is gone, the list below has two rows, and the
  // reset counts 2 preferences although there were three sets.
  EXPECT_EQ(RunTool(*store, {"set", "EarnedCoins", "2147483647"}).status, 0);

  const ToolRun list = RunTool(*store, {"list"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.out, "CurrentLevelIndex\t-1\nEarnedCoins\t2147483647\n");

  const ToolRun get = RunTool(*store, {"get", "EarnedCoins"});
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "2147483647\n");

  const ToolRun missing = RunTool(*store, {"get", "AudioActive"});
  EXPECT_EQ(missing.status, 1);
  // A failed get prints nothing on standard output, so a caller reading that stream cannot take an
  // error for a value. The key is named in the error text instead.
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
    // 99 is none of the accepted values, and neighbouring rounds differ, so neither the fallback
    // nor the number left in K by the round before can pass for the new one.
    EXPECT_EQ(store->GetInt("K", 99), value) << text;
  }
}

TEST(PrefsToolTest, MistakesExitWithStatus2AndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The range cases sit one step past the limits that other tests accept: 2147483648 is INT_MAX +
  // 1 and -2147483649 is INT_MIN - 1. The number of twenty nines does not fit in 64 bits either,
  // and must still be reported as out of range instead of wrapping to something storable.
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
  // One store serves all the cases, so the single list after the loop catches a write made by
  // whichever case made it.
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

namespace fs = std::filesystem;

// The tool on a store file, in a folder of its own so that nothing it creates goes unseen.
class PrefsToolFileTest : public test::TempFolderTest {
 protected:
  // A name with characters that mean something in a URI.
  std::string Path() const { return dir_ + "/my prefs #1%?.sqlite"; }

  // Every file in the folder with its bytes.
  std::set<std::pair<std::string, std::string>> Folder() const {
    // Directory iteration has no promised order. The set sorts the files, so two snapshots are
    // equal exactly when names and bytes are, and a leftover journal beside the store would show
    // as an extra element.
    std::set<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files.insert({entry.path().filename().string(),
                    {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return files;
  }

  // Writes through a connection of its own, past the checks of the tool's set command, to store
  // values that command would refuse. The prefs table must already exist, so a test runs a set
  // first.
  void RawSql(const char* sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
    // SQLite allocates the message on failure and leaves it to the caller to free. After success
    // it is still null, which sqlite3_free accepts.
    sqlite3_free(message);
    sqlite3_close(db);
  }

};

TEST_F(PrefsToolFileTest, ALookChangesNothingOnDisk) {
  // No store yet: a look reads it as empty and creates nothing.
  const ToolRun none = RunTool(Path(), {"list"});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_EQ(none.out, "");
  // With no store file, a get ends like a get of a missing key, with status 1.
  EXPECT_EQ(RunTool(Path(), {"get", "EarnedCoins"}).status, 1);
  EXPECT_TRUE(Folder().empty()) << "a look created a file";

  ASSERT_EQ(RunTool(Path(), {"set", "EarnedCoins", "40"}).status, 0);
  // Taken after the set, which is the step that creates the store. From here on, list and get must
  // leave the same files with the same bytes.
  const auto before = Folder();
  const ToolRun list = RunTool(Path(), {"list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "EarnedCoins\t40\n");
  const ToolRun get = RunTool(Path(), {"get", "EarnedCoins"});
  EXPECT_EQ(get.out, "40\n");
  EXPECT_EQ(Folder(), before);
}

TEST_F(PrefsToolFileTest, ALookAtACorruptStoreReportsItAndLeavesItWhereItIs) {
  { std::ofstream(Path(), std::ios::binary) << std::string(2000, 'Z'); }
  const auto before = Folder();
  // Both reading commands run on the same file, so the first must leave it in place for the second
  // to report the same trouble.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"get", "EarnedCoins"}}) {
    const ToolRun run = RunTool(Path(), args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_NE(run.err.find("is not a readable preference store"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(Path()), std::string::npos) << run.err;
  }
  EXPECT_EQ(Folder(), before) << "nothing moved aside, nothing created";
}

TEST_F(PrefsToolFileTest, GetTellsAValueThatIsNoIntegerFromAMissingOne) {
  ASSERT_EQ(RunTool(Path(), {"set", "Fine", "-4"}).status, 0);
  // SQLite can keep text and a real number in the same column as integers. 1099511627776 is 2^40,
  // a proper integer for the database but too large for a 32-bit int.
  RawSql("INSERT INTO prefs VALUES('Text', 'abc'), ('Real', 2.5), ('Big', 1099511627776)");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Text", "holds the text 'abc'"}, {"Real", "holds the real number 2.5"}, {"Big", "outside the 32-bit range"}};
  for (const auto& [key, message] : cases) {
    const ToolRun run = RunTool(Path(), {"get", key});
    EXPECT_EQ(run.status, 1) << key;
    // The status is the same 1 as for a missing key, so the message is what tells the two apart.
    EXPECT_EQ(run.out, "") << key;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
  EXPECT_EQ(RunTool(Path(), {"get", "Fine"}).out, "-4\n");
}

TEST_F(PrefsToolFileTest, MistakenWordsOpenNothing) {
  // The words are checked before the path is put to use: a wrong command must not even create an
  // empty store.
  const ToolRun run = RunTool(Path(), {"frob"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Folder().empty());
}

}  // namespace
}  // namespace rs
