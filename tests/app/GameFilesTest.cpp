// The game binary against a player's store of 1,000 preferences: no output of a run may land on
// it, its SQLite files, its event file or the run's own inputs, and a look at a level or a look
// with `prefs` writes nothing where the player's files live.

#include "GameProcess.h"

#include "platform/store/PreferenceStore.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rs::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000;

class GameFilesTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    fs::create_directories(Home() + "/data");
    fs::create_directories(dir_ + "/mine");
    // A skip in SetUp also keeps the test body from running, so a missing binary shows up as
    // skipped, not failed.
    if (!fs::exists(RollstackProgram())) GTEST_SKIP() << "build the rollstack target first";
  }

  std::string Home() const { return dir_ + "/home"; }
  /// Where the player's own store lives in this test's world.
  std::string PlayersStore() const { return Home() + "/data/rollstack/prefs.sqlite"; }
  // The store passed with --prefs, kept apart from the player's so that a test can tell which of
  // the two a run touched.
  std::string Store() const { return dir_ + "/mine/prefs.sqlite"; }
  // Both variables point into the temporary folder, so a run that falls back to its default store
  // finds PlayersStore().
  std::vector<std::string> Env() const { return {"HOME=" + Home(), "XDG_DATA_HOME=" + Home() + "/data"}; }

  // A store the way a long-time player has it: a thousand rows, its WAL files beside it.
  static void FillStore(const std::string& path) {
    std::string error;
    // Opening the path creates the prefs table that the inserts below need.
    ASSERT_NE(PreferenceStore::Open(path, error), nullptr) << error;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // One transaction holds all the rows; without it SQLite would commit each insert on its own, a
    // thousand times.
    std::string sql = "BEGIN;";
    for (int i = 0; i < kRows; ++i) {
      sql += "INSERT INTO prefs VALUES('Key" + std::to_string(i) + "', " + std::to_string(i) + ");";
    }
    sql += "COMMIT;";
    // Not a fatal check, so the handle is still closed when the inserts fail.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  // A damaged store can be replaced by a fresh one and still open without an error, so the
  // recovery report and the rows are checked as well.
  static void ExpectIntact(const std::string& path) {
    std::string error;
    auto store = PreferenceStore::Open(path, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->RecoveredCorruptFile(), "");
    EXPECT_EQ(store->List().size(), static_cast<size_t>(kRows)) << path;
    // The last row written; the fallback of -1 would show that it is missing.
    EXPECT_EQ(store->GetInt("Key999", -1), 999);
  }

};

TEST_F(GameFilesTest, NoOutputOfARunLandsOnAFileItMustKeep) {
  FillStore(Store());
  FillStore(PlayersStore());
  const std::string input = dir_ + "/mine/moves.jsonl";
  std::ofstream(input) << R"({"t":0.1,"x":0.5,"y":0.2,"down":true})" << "\n";
  // This link and the hard link below name the store by other paths, which a comparison of path
  // text would not catch.
  fs::create_symlink(Store(), dir_ + "/mine/link.png");
  fs::create_hard_link(Store(), dir_ + "/mine/hard-link");
  const std::string events = dir_ + "/mine/events.sqlite";
  std::ofstream(events) << "events";

  struct Case {
    std::vector<std::string> args;
    std::string names;  // what the message must say the output is
  };
  const std::string mine = "--prefs=" + Store();
  // The expected words tell the roles apart. With --prefs given, the default store is "the
  // player's preference store"; without it the same path is the store in use, so the message says
  // "the preference store". The last case spells one file that does not exist yet in two ways.
  const std::vector<Case> cases{
      {{mine, "--journal", Store()}, "is the preference store"},
      {{mine, "--record", Store()}, "is the preference store"},
      {{mine, "--journal", Store() + "-wal"}, "is the preference store's -wal file"},
      {{mine, "--record", Store() + "-shm"}, "is the preference store's -shm file"},
      {{mine, "--journal", events}, "the event file"},
      {{mine, "--journal", dir_ + "/mine/hard-link"}, "is the preference store"},
      {{mine, "--screenshot", dir_ + "/mine/link.png"}, "is the preference store"},
      {{mine, "--input", input, "--journal", input}, "is the --input script"},
      {{mine, "--journal", PlayersStore()}, "is the player's preference store"},
      {{"--journal", PlayersStore()}, "is the preference store"},
      {{"--level", "2", "--record", PlayersStore()}, "is the preference store"},
      {{mine, "--journal", dir_ + "/mine/run.jsonl", "--record", dir_ + "/mine/./run.jsonl"}, "are the same file"},
  };
  for (const Case& c : cases) {
    // A screenshot needs a window; the check comes before any window would open.
    const bool shot = c.args[1] == "--screenshot";
    std::vector<std::string> args{shot ? "--fullscreen" : "--headless", "--frames", "3", "--log-level", "warn"};
    // The case's own arguments go last, and each case ends with the path that the message has to
    // name.
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const GameExit run = RunGame(args, Env());
    // Status 2 means the arguments were refused, unlike status 1 for a run that failed.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(c.names), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.args.back()), std::string::npos) << "names the output: " << run.output;
  }
  // Checked once after all twelve runs, so damage done by any of them would show here.
  ExpectIntact(Store());
  ExpectIntact(PlayersStore());
  // The script's opening characters are still there, so it was neither emptied nor overwritten
  // from the start.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(input).rdbuf()), {}).substr(0, 5), "{\"t\":");
  EXPECT_FALSE(fs::exists(dir_ + "/mine/run.jsonl")) << "nothing is opened before the check";
}

TEST_F(GameFilesTest, ALookAtALevelWritesNothingWhereThePlayersFilesLive) {
  const GameExit run = RunGame({"--headless", "--level", "2", "--frames", "40", "--log-level", "warn"}, Env());
  EXPECT_EQ(run.status, 0) << run.output;
  // The folder itself must be absent, which covers any file a run might have made in it.
  EXPECT_FALSE(fs::exists(Home() + "/data/rollstack")) << "neither the store nor events.sqlite is made";
}

// The option has to work after the subcommand as well as before it.
TEST_F(GameFilesTest, PrefsUsesTheStoreNamedOnEitherSideAndOnlyThat) {
  FillStore(Store());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"prefs", "get", "Key7", "--prefs", Store()}, {"--prefs", Store(), "prefs", "get", "Key7"}}) {
    const GameExit run = RunGame(args, Env());
    EXPECT_EQ(run.status, 0) << run.output;
    // The output holds stdout and stderr together, so an exact match also rules out a stray
    // warning.
    EXPECT_EQ(run.output, "7\n");
  }
  // An empty path is refused. Treating it as if no option had been given would lead to the
  // player's own store.
  const GameExit empty = RunGame({"prefs", "list", "--prefs", ""}, Env());
  EXPECT_EQ(empty.status, 2) << empty.output;
  const GameExit emptyGame = RunGame({"--headless", "--frames", "3", "--prefs", ""}, Env());
  EXPECT_EQ(emptyGame.status, 2) << emptyGame.output;
  EXPECT_FALSE(fs::exists(Home() + "/data/rollstack")) << "the player's store was opened or made";
}

}  // namespace
}  // namespace rs::test
