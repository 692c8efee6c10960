/*
 * Checks that design events become rows of an SQLite file and can be read back, by plain SQL and
 * by the events tool. Each fixture test starts without the data folder and with a fake clock that
 * moves on 0.25 s per reading, so stored times are predictable. Rows are read over a separate
 * SQLite connection, so the check does not lean on the code that wrote them. Other tests put
 * garbage, a foreign table or a blocked folder in the way and look at the recovery or the error.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/AllocationCounter.h"
#include "platform/sdk/DesktopAnalytics.h"
#include "platform/sdk/EventsTool.h"

namespace rs {
namespace {

namespace fs = std::filesystem;

class DesktopAnalyticsTest : public testing::Test {
 protected:
  // Also cleared before the test, since rows left by a run that was cut short would spoil the
  // exact comparisons.
  DesktopAnalyticsTest() { fs::remove_all(folder); }
  ~DesktopAnalyticsTest() override { fs::remove_all(folder); }

  // The folders above the path do not exist at first, so opening has to create them. The returned
  // object reads the fixture's clock through a captured pointer and must not outlive the fixture.
  std::unique_ptr<DesktopAnalytics> OpenAnalytics(double clockStart = 1767225600.0) {
    std::string error;
    auto database = EventsDatabase::Open(path, error);
    // ASSERT cannot be used in a function that returns a value, hence EXPECT followed by an
    // explicit return.
    EXPECT_NE(database, nullptr) << error;
    if (database == nullptr) return nullptr;
    clock = clockStart;
    // The clock moves before its value is returned, so the first reading is 1767225600.25, not the
    // start value itself.
    return std::make_unique<DesktopAnalytics>(std::move(database), [this] { return clock += 0.25; });
  }

  /// The rows as plain SQL sees them, "name|value" with NULL for no value.
  std::vector<std::string> RowsBySql() {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Read-only, so that looking at the file can neither create it nor change it.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT time, name, value FROM events ORDER BY rowid", -1, &stmt, nullptr),
              SQLITE_OK);
    // If the prepare failed, stmt is null and the loop is skipped; finalizing a null statement
    // does nothing.
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      // Reading as an integer drops fractions, so 0.1 would show as 0. Tests that use this helper
      // store whole values.
      std::string value =
          sqlite3_column_type(stmt, 2) == SQLITE_NULL ? "NULL" : std::to_string(sqlite3_column_int(stmt, 2));
      // The text is copied at once, because SQLite's pointer stops being valid at the next step.
      rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))) + "|" + value);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
  }

  // Must stay above path, which is built from it; members are initialized in the order of
  // declaration.
  std::string folder = testing::TempDir() + "rs_analytics_test";
  std::string path = folder + "/data/events.sqlite";
  double clock = 0.0;
};

// The inner scopes close the first connection before the second opens the same file, so the second
// has to keep the existing rows and append to them. An event without a value must give NULL, which
// is distinct from 0.
TEST_F(DesktopAnalyticsTest, DesignEventsLandInTheEventsTableAndSurviveReopening) {
  {
    auto analytics = OpenAnalytics();
    analytics->DesignEvent("SkinSelected", 3.0f);
    analytics->DesignEvent("RvForGift");
  }
  {
    auto analytics = OpenAnalytics();
    analytics->DesignEvent("RandomSkinPurchased", 2.0f);
  }
  EXPECT_EQ(RowsBySql(), (std::vector<std::string>{"SkinSelected|3", "RvForGift|NULL", "RandomSkinPurchased|2"}));
}

// Design events are stored in play (a skin picked, a video watched): from the first on, they take
// no memory, and what the file's opening took its memory with left no row.
TEST_F(DesktopAnalyticsTest, DesignEventsInPlayAllocateNothingFromTheFirstOn) {
  // With the counter off, a difference of zero below would prove nothing.
  ASSERT_TRUE(AllocationCounter::Enabled());
  auto analytics = OpenAnalytics();
  ASSERT_NE(analytics, nullptr);
  // Counted from after the opening, which may allocate, but before the first event, which may not.
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 20; ++i) analytics->DesignEvent(i % 2 == 0 ? "SkinSelected" : "RvForGift", 1.0f);
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  analytics.reset();
  const std::vector<std::string> rows = RowsBySql();
  // Exactly 20: a row left behind by the opening would make it 21.
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows.front(), "SkinSelected|1");
}

// SQLite turns a NaN into NULL, so storing one would make it look like an event sent without a
// value. The rows are read while analytics is still open, so the one accepted event must already
// be visible to another connection.
TEST_F(DesktopAnalyticsTest, EventsThatCannotBeStoredFaithfullyAreRefused) {
  auto analytics = OpenAnalytics();
  analytics->DesignEvent("");
  analytics->DesignEvent("ExtraCoinsLevelWin", std::numeric_limits<float>::quiet_NaN());
  analytics->DesignEvent("ExtraCoinsLevelWin", std::numeric_limits<float>::infinity());
  analytics->DesignEvent("ExtraCoinsLevelWin", 120.0f);
  EXPECT_EQ(RowsBySql(), (std::vector<std::string>{"ExtraCoinsLevelWin|120"}));
}

TEST_F(DesktopAnalyticsTest, UnreadableFilesAreMovedAsideAndANewOneStarted) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // The first file is not a database at all. The second is a valid one whose events table has
  // other columns, so it opens without trouble and has to be recognised by its schema.
  const std::vector<Case> cases = {
      {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(3000, '\x7f'); }},
      {"another schema",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE events(id INTEGER, payload BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(fs::path(path).parent_path());
    c.make(path);
    std::string error;
    auto database = EventsDatabase::Open(path, error);
    ASSERT_NE(database, nullptr) << error;
    EXPECT_TRUE(fs::exists(database->RecoveredCorruptFile())) << database->RecoveredCorruptFile();
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(database->RecoveredCorruptFile().rfind(path + ".corrupt-", 0), 0u);
    EXPECT_TRUE(database->Insert(1.0, "SkipLevel", 4.0));
    // Closes the file before it is read back. The single row shows that nothing was carried over
    // from the unreadable file.
    database.reset();
    EXPECT_EQ(RowsBySql(), (std::vector<std::string>{"SkipLevel|4"}));
  }
}

TEST_F(DesktopAnalyticsTest, FolderThatCannotBeCreatedIsAClearError) {
  fs::create_directories(folder);
  // A plain file now holds the name that the folder needs, so the folder cannot be created. The
  // message has to name that path.
  std::ofstream(folder + "/data") << "a file where the folder should be";
  std::string error;
  EXPECT_EQ(EventsDatabase::Open(path, error), nullptr);
  EXPECT_NE(error.find(folder + "/data"), std::string::npos) << error;
}

TEST_F(DesktopAnalyticsTest, EventsToolPrintsOneLinePerEventInOrder) {
  {
    auto analytics = OpenAnalytics(1767225600.0);  // 2026-01-01T00:00:00Z
    analytics->DesignEvent("SkinAcquired", 5.0f);
    analytics->DesignEvent("RvForGiftProgressionBoost");
    analytics->DesignEvent("Fraction", 0.1f);
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunEventsTool(path, out, err), 0) << err.str();
  // Each event reads the clock once, giving .250, .500 and .750. A missing value leaves the tab
  // with nothing behind it. 0.1f widened to a double is about 0.100000001, so the tool has to
  // print it with the precision of a float.
  EXPECT_EQ(out.str(),
            "2026-01-01T00:00:00.250Z\tSkinAcquired\t5\n"
            "2026-01-01T00:00:00.500Z\tRvForGiftProgressionBoost\t\n"
            "2026-01-01T00:00:00.750Z\tFraction\t0.1\n");
}

TEST_F(DesktopAnalyticsTest, EventsToolOnAMissingOrForeignFile) {
  std::ostringstream out, err;
  // Having no file yet counts as success: the exit code is 0, the standard output stays empty and
  // the note goes to the error stream. A file that is not a database gives 1.
  EXPECT_EQ(RunEventsTool(path, out, err), 0);
  EXPECT_TRUE(out.str().empty());
  EXPECT_NE(err.str().find("no events recorded yet"), std::string::npos);
  EXPECT_FALSE(fs::exists(path)) << "the tool must not create the file";

  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "not a database at all, just some words that fill a page of text";
  std::ostringstream out2, err2;
  EXPECT_EQ(RunEventsTool(path, out2, err2), 1);
  EXPECT_NE(err2.str().find(path), std::string::npos) << err2.str();
}

TEST(EventTimeTest, FormatsUtcWithMilliseconds) {
  EXPECT_EQ(FormatEventTime(0.0), "1970-01-01T00:00:00.000Z");
  // 0.9996 s rounds to 1000 ms, which has to carry into the seconds instead of being printed as
  // four digits.
  EXPECT_EQ(FormatEventTime(1767225600.9996), "2026-01-01T00:00:01.000Z");
  EXPECT_EQ(FormatEventTime(1767225661.5), "2026-01-01T00:01:01.500Z");
}

}  // namespace
}  // namespace rs
