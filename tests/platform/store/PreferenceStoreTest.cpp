/*
 * Exercises the SQLite-backed preference store against real files, raw SQL, damaged bytes, killed
 * processes and missing permissions. The file tests work in a fresh folder under /tmp: they open a
 * store, write, close it by dropping the pointer, then reopen the path to see what really reached
 * the disk. Child processes stand in for a game that is killed or lacks rights, and a fault hook
 * called before each statement of a batch lets a test stop or fail it at a chosen point. Tests of
 * pure store behaviour use an in-memory store instead.
 */
#include "platform/store/PreferenceStore.h"

#include "platform/core/AllocationCounter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>

namespace rs {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

// A file that cannot be opened reads as an empty string, with no error raised.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes have left its
// buffer before the function returns.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs raw SQL on a file, the way someone with the sqlite3 shell would.
void RawSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // Opening creates the file when it is absent, which the corrupt-file cases rely on to build
  // databases from nothing.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << message;
  sqlite3_free(message);
  sqlite3_close(db);
}

// Runs `body` in a child process, without root rights when the tests run as root (root writes
// through any permission bits), and returns what it printed, or nullopt if the child failed.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = fork();
  // The child leaves through _exit on every path, so it neither returns into the test runner nor
  // flushes output buffers copied from the parent. Status 3 means the rights could not be dropped,
  // 4 that the text was not written whole.
  if (child == 0) {
    close(pipeFds[0]);
    // The group has to change first: once setuid has given up root, setgid would be refused.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const std::string text = body();
    const ssize_t written = write(pipeFds[1], text.data(), text.size());
    _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 4);
  }
  // While the parent held its own copy of the write end open, the read loop would never see the
  // end of the pipe.
  close(pipeFds[1]);
  std::string text;
  char buffer[512];
  // The pipe is drained before waitpid, because a child with more text than the pipe holds would
  // block in write and never exit.
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

class PreferenceStoreFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/rs-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The unprivileged child must be able to reach the files below.
    chmod(dir_.c_str(), 0755);
  }
  void TearDown() override {
    // A test may leave folders without their write bit, and then a user other than root could not
    // delete what is inside. The bits come back before remove_all runs.
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.is_directory()) chmod(entry.path().c_str(), 0755);
    }
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name = "prefs.sqlite") const { return dir_ + "/" + name; }

  // Failure is recorded but does not end the test, and the returned pointer is then null, so
  // callers that go on to use the store assert on it first.
  std::unique_ptr<PreferenceStore> OpenOk(const std::string& path) {
    std::string error;
    auto store = PreferenceStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    EXPECT_EQ(error, "");
    return store;
  }

  std::string dir_;
};

// A payout in play is a batch on the player's file: from the first one on, it takes no memory.
TEST_F(PreferenceStoreFileTest, WritesAndReadsInPlayAllocateNothingFromTheFirstOn) {
  // Without counting, the difference below would be zero whatever the store did, so the test must
  // not run on in that case.
  ASSERT_TRUE(AllocationCounter::Enabled());
  auto store = OpenOk(Path());
  ASSERT_TRUE(store);
  const PrefWrite payout[] = {{"CurrentScore", 10}, {"EarnedCoins", 20}};
  // The count starts before the first write, so any memory that a first use needs must already
  // have been taken while opening.
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(store->SetInts(payout));
    EXPECT_TRUE(store->SetInt("Level3Score", store->GetInt("Level3Score") + 1));
    (void)store->HasKey("CurrentLevelIndex");
  }
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  // What opening took its memory with was rolled back: no row, nothing in the file.
  EXPECT_FALSE(store->HasKey(""));
  // Level3Score starts at the default 0 and gains 1 in each of 20 rounds, so it ends at 20, while
  // the payout keys are only overwritten.
  EXPECT_EQ(store->List(), (Entries{{"CurrentScore", 10}, {"EarnedCoins", 20}, {"Level3Score", 20}}));
  store.reset();
  auto reopened = OpenOk(Path());
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->List(), (Entries{{"CurrentScore", 10}, {"EarnedCoins", 20}, {"Level3Score", 20}}));
}

TEST_F(PreferenceStoreFileTest, ValuesSurviveReopenInNewFolders) {
  // Neither saves nor saves/deep exists yet; opening has to create both.
  const std::string path = Path("saves/deep/prefs.sqlite");
  {
    auto store = OpenOk(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Path(), path);
    // Reading with a default stores nothing, as the HasKey check after it confirms.
    EXPECT_EQ(store->GetInt("EarnedCoins", 42), 42);
    EXPECT_FALSE(store->HasKey("EarnedCoins"));
    EXPECT_TRUE(store->SetInt("EarnedCoins", 10));
    EXPECT_TRUE(store->SetInt("EarnedCoins", 350));
    EXPECT_TRUE(store->SetInt("Level0Score", INT_MIN));
    EXPECT_TRUE(store->SetInt("CurrentScore", INT_MAX));
    // A stored zero must stay distinct from a missing key: after reopening, a read with default 7
    // has to give 0.
    EXPECT_TRUE(store->SetInt("AudioActive", 0));
  }
  auto store = OpenOk(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->RecoveredCorruptFile(), "");
  EXPECT_EQ(store->GetInt("EarnedCoins", 42), 350);
  EXPECT_TRUE(store->HasKey("AudioActive"));
  EXPECT_EQ(store->GetInt("AudioActive", 7), 0);
  // The list is ordered by key, not by time of writing: EarnedCoins was written first but comes
  // third.
  EXPECT_EQ(store->List(), (Entries{{"AudioActive", 0},
                                    {"CurrentScore", INT_MAX},
                                    {"EarnedCoins", 350},
                                    {"Level0Score", INT_MIN}}));
  EXPECT_TRUE(store->DeleteAll());
  store.reset();
  EXPECT_EQ(OpenOk(path)->List(), Entries{});
}

TEST_F(PreferenceStoreFileTest, AcknowledgedWriteSurvivesAKilledProcess) {
  const std::string path = Path();
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    auto store = PreferenceStore::Open(path, error);
    // Two writes to one key, so that the parent can tell the last acknowledged value, 125, from an
    // earlier one that merely survived.
    const bool ok = store && store->SetInt("EarnedCoins", 120) && store->SetInt("EarnedCoins", 125);
    // No destructor, no close: as if the game were killed right after the save.
    store.release();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit status carries the child's result. Without this check a failed save would look like
  // lost data.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  auto store = OpenOk(path);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("EarnedCoins"), 125);
  EXPECT_EQ(store->RecoveredCorruptFile(), "");
}

// A batch is killed before each of its statements (the two writes, the commit) and right after it
// returns: the file then holds the old pair or the new one, never one key of each.
TEST_F(PreferenceStoreFileTest, KilledBatchLeavesTheOldPairOrTheNewOne) {
  const Entries oldPair = {{"CurrentLevelIndex", 10}, {"CurrentLevelLoopIndex", 3}};
  const Entries newPair = {{"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", 4}};
  for (int killAt = 0; killAt <= 3; ++killAt) {
    const std::string path = Path("killed" + std::to_string(killAt) + ".sqlite");
    {
      auto store = OpenOk(path);
      // The inner scope closes this store before the fork, since an SQLite connection must not be
      // carried into a child process.
      ASSERT_TRUE(store->SetInts(std::vector<PrefWrite>{{"CurrentLevelIndex", 10}, {"CurrentLevelLoopIndex", 3}}));
    }
    const pid_t child = fork();
    if (child == 0) {
      std::string error;
      auto store = PreferenceStore::Open(path, error);
      if (!store) _exit(1);
      int statement = 0;
      store->SetFaultHook([&] {
        // The hook runs before each statement, so 0 and 1 stop the batch at its writes and 2 at
        // the commit. With killAt 3 the counter only goes through 0, 1 and 2, nothing matches,
        // SetInts returns, and the raise after it ends the child.
        if (statement++ == killAt) raise(SIGKILL);
        return true;
      });
      store->SetInts(std::vector<PrefWrite>{{"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", 4}});
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by signal is the only expected end. A normal exit means the child could not open the
    // store, and the list below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
    EXPECT_EQ(OpenOk(path)->List(), killAt < 3 ? oldPair : newPair) << "killed before statement " << killAt;
  }
}

// One way to spoil a store. The maker receives a path where nothing exists yet and leaves the
// damaged file there; the name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct CorruptCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

// Adds the parameter to the file fixture, so every case gets its own folder along with Path and
// OpenOk.
class CorruptFileTest : public PreferenceStoreFileTest,
                        public testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFileTest, IsMovedAsideAndTheGameStartsFromDefaults) {
  const std::string path = Path();
  GetParam().make(path);
  // The bytes are taken before opening, because opening moves the file away and puts a new store
  // at the same path.
  const std::string original = ReadFile(path);
  const bool hadJournal = fs::exists(path + "-wal");
  const std::string journal = hadJournal ? ReadFile(path + "-wal") : "";

  auto store = OpenOk(path);
  ASSERT_TRUE(store);
  const std::string moved = store->RecoveredCorruptFile();
  // The copy keeps the full path and gains a suffix: .corrupt-, eight digits, T, six digits and Z.
  EXPECT_TRUE(std::regex_match(moved, std::regex(path + R"(\.corrupt-\d{8}T\d{6}Z)"))) << moved;
  // Comparing inside EXPECT_TRUE makes a mismatch print the message alone and not the raw bytes of
  // both files.
  EXPECT_TRUE(ReadFile(moved) == original) << "the unreadable file must be kept as it was";
  if (hadJournal) {
    EXPECT_TRUE(ReadFile(moved + "-wal") == journal) << "its journal goes with it";
  }
  EXPECT_EQ(store->List(), Entries{});
  EXPECT_EQ(store->GetInt("CurrentLevelIndex", 0), 0);
  EXPECT_TRUE(store->SetInt("CurrentLevelIndex", 3));
  store.reset();

  // The replacement must be a sound store: the second open finds the value written after the
  // recovery and reports no recovery of its own.
  auto reopened = OpenOk(path);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->RecoveredCorruptFile(), "");
  EXPECT_EQ(reopened->List(), (Entries{{"CurrentLevelIndex", 3}}));
}

// The cases run from bytes that are no database at all to sound databases whose tables are not the
// store's, so checking the file format alone would not catch them all.
INSTANTIATE_TEST_SUITE_P(
    Store, CorruptFileTest,
    testing::Values(
        CorruptCase{"GarbageWithStaleJournal",
                    [](const std::string& path) {
                      // This lacks the header that an SQLite file begins with, and the journal
                      // written next to it belongs to no database.
                      WriteFile(path, std::string(3000, '\x5a').append("not a preference store"));
                      WriteFile(path + "-wal", std::string(5000, '\x01'));
                    }},
        CorruptCase{"TruncatedStore",
                    [](const std::string& path) {
                      {
                        std::string error;
                        auto store = PreferenceStore::Open(path, error);
                        ASSERT_TRUE(store) << error;
                        // The many rows make the file grow, so that cutting it in half takes away
                        // pages holding data. The scope closes the store before the file is
                        // resized.
                        for (int i = 0; i < 400; ++i) store->SetInt("SkinAcquired_" + std::to_string(i), 1);
                      }
                      fs::resize_file(path, fs::file_size(path) / 2);
                    }},
        CorruptCase{"PrefsTableWithOtherColumns",
                    [](const std::string& path) {
                      // SQLite opens this file without complaint. Only the column names give it
                      // away, so it has to be recognised by its schema.
                      RawSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, val INTEGER);"
                                   "INSERT INTO prefs VALUES('EarnedCoins', 5);");
                    }},
        // Sound pages, but the key index names a row the table lacks: reads work, writes fail.
        CorruptCase{"KeyIndexMissingARow",
                    [](const std::string& path) {
                      {
                        std::string error;
                        auto store = PreferenceStore::Open(path, error);
                        ASSERT_TRUE(store) << error;
                        store->SetInt("CurrentLevelIndex", 3);
                        store->SetInt("EarnedCoins", 90);
                      }
                      std::string bytes = ReadFile(path);
                      const size_t inIndex = bytes.rfind("EarnedCoins");  // the index page follows the table's
                      // The key must occur twice, once in the table and once in the index. If both
                      // searches met at one place, the edit below would change the table as well.
                      ASSERT_NE(inIndex, bytes.find("EarnedCoins"));
                      // EarnedCoins has 11 letters, so offset 10 is its last one and the index
                      // entry becomes EarnedCoint. The length and the sort order stay as they
                      // were, which leaves the page well formed.
                      bytes[inIndex + 10] = 't';
                      WriteFile(path, bytes);
                    }},
        CorruptCase{"OtherProgramsDatabase",
                    [](const std::string& path) { RawSql(path, "CREATE TABLE scores(x);"); }}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST_F(PreferenceStoreFileTest, EveryRecoveryKeepsItsOwnCopy) {
  const std::string path = Path();
  WriteFile(path, "first broken file, not a database at all......................");
  auto first = OpenOk(path);
  ASSERT_TRUE(first);
  first.reset();
  // The copy's name counts time in whole seconds, so two recoveries this close together can ask
  // for the same name. The second must not replace the first copy.
  WriteFile(path, "second broken file, written within the same second...........");
  auto second = OpenOk(path);
  ASSERT_TRUE(second);
  ASSERT_NE(second->RecoveredCorruptFile(), "");
  size_t copies = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // A journal moved along with its file carries the same marker in its name, so it is left out
    // of the count.
    if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos) {
      ++copies;
    }
  }
  EXPECT_EQ(copies, 2u);
  EXPECT_EQ(ReadFile(second->RecoveredCorruptFile()).substr(0, 6), "second");
}

TEST_F(PreferenceStoreFileTest, EmptyFileIsANewStoreNotACorruptOne) {
  // SQLite takes a file of zero length for a new database, so there is nothing here to move aside.
  WriteFile(Path(), "");
  auto store = OpenOk(Path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->RecoveredCorruptFile(), "");
  EXPECT_TRUE(store->SetInt("VibrateActive", 1));
}

TEST_F(PreferenceStoreFileTest, HandEditedValuesThatAreNotInt32ReadAsDefault) {
  // The returned store is dropped at once. The call serves to create the prefs table that the raw
  // insert needs, and to close the file again.
  OpenOk(Path());
  // 1099511627776 is 2 to the power of 40, far beyond a 32-bit int. The insert names no columns,
  // so it depends on the table having exactly a key and a value, in that order.
  RawSql(Path(), "INSERT INTO prefs VALUES('Big', 1099511627776), ('Text', 'abc'),"
                 "('Real', 2.5), ('Fine', -4);");
  auto store = OpenOk(Path());
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Big", 9), 9);
  EXPECT_EQ(store->GetInt("Text", 9), 9);
  EXPECT_EQ(store->GetInt("Real", 9), 9);
  // The three values that do not fit are skipped by the list, and they do not keep the sound row
  // from being read.
  EXPECT_EQ(store->List(), (Entries{{"Fine", -4}}));
}

TEST_F(PreferenceStoreFileTest, UnusablePathsAreRefusedWithAClearMessage) {
  WriteFile(Path("plain-file"), "x");
  fs::create_directory(Path("a-folder"));
  // Three different obstacles: the path is itself a folder, its parent is a plain file, and its
  // parent cannot be created under /proc.
  for (const std::string& path : {Path("a-folder"), Path("plain-file/prefs.sqlite"),
                                  std::string("/proc/rollstack-test/prefs.sqlite")}) {
    std::string error;
    EXPECT_EQ(PreferenceStore::Open(path, error), nullptr) << path;
    // Cutting at the last slash leaves the folder, such as /proc/rollstack-test, which the message
    // has to name together with the option that picks another path.
    EXPECT_NE(error.find(path.substr(0, path.rfind('/'))), std::string::npos) << error;
    EXPECT_NE(error.find("--prefs"), std::string::npos) << error;
  }
}

TEST_F(PreferenceStoreFileTest, ReadOnlyPlacesFailAtOpenNotAtEverySave) {
  // Each case: a path whose store cannot take writes, set up before the child drops root.
  fs::create_directory(Path("ro-empty"));
  fs::create_directory(Path("ro-with-store"));
  // The store is made while the folder still accepts files. Later a writable database in a
  // read-only folder is no use, because SQLite has to create its journal beside it.
  OpenOk(Path("ro-with-store/prefs.sqlite"));
  // The file itself stays writable for the child; only its folder is not.
  if (geteuid() == 0) {
    // The new owner is the same id that RunUnprivileged switches to, so the child owns the file
    // and only the folder stands in its way.
    ASSERT_EQ(chown(Path("ro-with-store/prefs.sqlite").c_str(), 65534, 65534), 0);
  }
  fs::create_directory(Path("rw"));
  OpenOk(Path("rw/prefs.sqlite"));
  chmod(Path("rw").c_str(), 0777);
  // The reverse of the case before: the folder takes new files, but the store in it cannot be
  // written.
  chmod(Path("rw/prefs.sqlite").c_str(), 0444);
  fs::create_directory(Path("ro-parent"));
  for (const char* folder : {"ro-empty", "ro-with-store", "ro-parent"}) {
    // The write bits go last, after everything that had to be created inside these folders.
    chmod(Path(folder).c_str(), 0555);
  }

  for (const std::string& path :
       {Path("ro-empty/prefs.sqlite"), Path("ro-with-store/prefs.sqlite"),
        Path("rw/prefs.sqlite"), Path("ro-parent/missing/prefs.sqlite")}) {
    // The child's error string lives in its own memory, so the outcome comes back as text through
    // the pipe.
    const std::optional<std::string> result = RunUnprivileged([&] {
      std::string error;
      auto store = PreferenceStore::Open(path, error);
      return store ? std::string("opened") : "refused: " + error;
    });
    // No value means that the child itself failed, which says nothing about the store.
    ASSERT_TRUE(result.has_value()) << path;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(result->rfind("refused: ", 0), 0u) << path << " -> " << *result;
    EXPECT_NE(result->find(path.substr(0, path.rfind('/'))), std::string::npos) << *result;
  }
}

TEST(PreferenceStoreTest, ObserverSeesEverySuccessfulWrite) {
  auto store = PreferenceStore::OpenInMemory();
  Entries seen;
  store->SetWriteObserver([&](std::string_view key, int value) { seen.emplace_back(key, value); });
  store->SetInt("EarnedCoins", 5);
  // Writing the value that is already there is still a write, and the observer hears of it again.
  store->SetInt("EarnedCoins", 5);
  store->SetInt("CurrentSkinID", -1);
  EXPECT_EQ(seen, (Entries{{"EarnedCoins", 5}, {"EarnedCoins", 5}, {"CurrentSkinID", -1}}));
  store->SetWriteObserver(nullptr);
  store->SetInt("EarnedCoins", 6);
  EXPECT_EQ(seen.size(), 3u);
}

// Every statement of a batch can fail (a full disk, an I/O error): nothing of it is stored then,
// the observer hears nothing, and the store keeps working.
TEST(PreferenceStoreTest, FailedBatchStoresNothingOfIt) {
  auto store = PreferenceStore::OpenInMemory();
  ASSERT_TRUE(store->SetInts(std::vector<PrefWrite>{{"EarnedCoins", 90}, {"RandomPurchaseCount", 2}}));
  Entries seen;
  store->SetWriteObserver([&](std::string_view key, int value) { seen.emplace_back(key, value); });
  const std::vector<PrefWrite> purchase = {{"EarnedCoins", 40}, {"RandomPurchaseCount", 3}, {"SkinAcquired_4", 1}};
  // The batch has three writes, so 0 to 2 fail one of them and 3 fails the commit.
  for (int failAt = 0; failAt <= 3; ++failAt) {
    int statement = 0;
    // Returning false makes the statement fail. With failAt 1 the first call compares 0 and
    // passes, the second compares 1 and fails the batch, although one write has already run.
    store->SetFaultHook([&] { return statement++ != failAt; });
    EXPECT_FALSE(store->SetInts(purchase)) << failAt;
    EXPECT_EQ(store->List(), (Entries{{"EarnedCoins", 90}, {"RandomPurchaseCount", 2}})) << failAt;
  }
  // Holds for the failed commit too, where all three writes had run: the observer must not be told
  // of a write before the batch is committed.
  EXPECT_EQ(seen, Entries{});
  store->SetFaultHook(nullptr);
  ASSERT_TRUE(store->SetInts(purchase));
  EXPECT_EQ(store->List(), (Entries{{"EarnedCoins", 40}, {"RandomPurchaseCount", 3}, {"SkinAcquired_4", 1}}));
  EXPECT_EQ(seen, (Entries{{"EarnedCoins", 40}, {"RandomPurchaseCount", 3}, {"SkinAcquired_4", 1}}));
  EXPECT_TRUE(store->SetInts({})) << "an empty batch is nothing to do";
  EXPECT_TRUE(store->SetInt("EarnedCoins", 41));
}

TEST(PreferenceStoreTest, KeysAreStoredVerbatim) {
  auto store = PreferenceStore::OpenInMemory();
  // The length 10 given for the last key is 3 letters, the NUL and 6 more letters. Without it the
  // string would end at the NUL and be just the key looked up below.
  const std::vector<std::string> keys = {"", "it's", "x'); DROP TABLE prefs; --", "Skin Ü 1",
                                         std::string("nul\0inside", 10)};
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store->SetInt(keys[i], int(i) + 1));
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), int(i) + 1) << i;
  EXPECT_FALSE(store->HasKey("nul"));
  EXPECT_EQ(store->List().size(), keys.size());
  // A default view has no data pointer; it still means the empty key, not SQL NULL.
  ASSERT_TRUE(store->SetInt(std::string_view(), 9));
  EXPECT_EQ(store->GetInt(""), 9);
  // The write through the default view replaced the first key's value, so the number of rows has
  // not changed.
  EXPECT_EQ(store->List().size(), keys.size());
}

TEST(PreferenceStoreTest, ReadsAndWritesDuringPlayAllocateNothing) {
  if (!AllocationCounter::Enabled()) GTEST_SKIP() << "operator new is not counted here";
  auto store = PreferenceStore::OpenInMemory();
  // This write comes before the count starts; the test for a store on disk covers the very first
  // one.
  store->SetInt("EarnedCoins", 1);
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 50; ++i) {
    store->SetInt("EarnedCoins", store->GetInt("EarnedCoins") + 1);
    (void)store->HasKey("CurrentLevelIndex");
  }
  EXPECT_EQ(AllocationCounter::Count(), before);
  EXPECT_EQ(store->GetInt("EarnedCoins"), 51);
}

// Puts an environment variable back as it was when the test ends.
class EnvGuard {
 public:
  // The name is kept as a pointer and must outlive the guard. The value is copied, because a later
  // setenv or unsetenv may invalidate what getenv returned.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvGuard() { saved_ ? setenv(name_, saved_->c_str(), 1) : unsetenv(name_); }
  // Null removes the variable, which is a different state from setting it to an empty text.
  void Set(const char* value) const { value ? setenv(name_, value, 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(DefaultPreferencesPathTest, FollowsTheOverrideThenXdgThenHome) {
  struct Case {
    const char* prefs;
    const char* dataHome;
    const char* expected;
  };
  // The override wins over the data folder, and a data folder counts only when it is absolute:
  // relative/data is passed over and the path is built from HOME.
  const Case cases[] = {
      {"/tmp/mine.sqlite", "/data", "/tmp/mine.sqlite"},
      {"", "/data", "/data/rollstack/prefs.sqlite"},
      {nullptr, "/data", "/data/rollstack/prefs.sqlite"},
      {nullptr, "relative/data", "/home/tester/.local/share/rollstack/prefs.sqlite"},
      {nullptr, nullptr, "/home/tester/.local/share/rollstack/prefs.sqlite"},
  };
  // The guards restore all three variables on leaving the test, so the loop can overwrite them
  // freely.
  const EnvGuard home("HOME");
  const EnvGuard prefs("ROLLSTACK_PREFS");
  const EnvGuard dataHome("XDG_DATA_HOME");
  home.Set("/home/tester");
  for (const Case& c : cases) {
    prefs.Set(c.prefs);
    dataHome.Set(c.dataHome);
    EXPECT_EQ(DefaultPreferencesPath(), c.expected)
        << (c.prefs ? c.prefs : "-") << " " << (c.dataHome ? c.dataHome : "-");
  }
}

}  // namespace
}  // namespace rs
