/*
 * Stores design events in a SQLite table through one prepared insert that lives as long as the
 * connection. A writable store goes through OpenFile, Prepare and TakeWriteRoom before it is
 * handed out; a read-only one stops after OpenFile, so its insert_ stays null and Insert refuses.
 * Open makes a second attempt after moving an unreadable file aside. Failures come back as a null
 * pointer or false, with a message in the error argument or the log.
 */
#include "platform/sdk/EventsDatabase.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/SqliteHeap.h"

namespace rs {

namespace {

// An existing table named events is left as it is whatever its columns, which is why Prepare
// checks them afterwards. value may be NULL for events without one.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS events(time REAL NOT NULL, name TEXT NOT NULL, value REAL)";

std::string SqliteMessage(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message != nullptr ? message : SqliteMessage(db);
  sqlite3_free(message);
  return false;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

// A file SQLite cannot read as our table is set aside whole (with its WAL companions) rather than
// overwritten, so whatever it held can still be looked at.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
  namespace fs = std::filesystem;
  const std::string stem = path + ".corrupt-" + UtcStamp();
  std::error_code ec;
  // Two recoveries in one second must not overwrite the first one's file.
  movedTo = stem;
  for (int n = 1; fs::exists(movedTo, ec); ++n) movedTo = stem + "-" + std::to_string(n);
  fs::rename(path, movedTo, ec);
  if (ec) {
    error = fmt::format("cannot move the unreadable event file '{}' aside: {}", path, ec.message());
    return false;
  }
  // The suffixes go after the new name so that SQLite would still pair the companions with the
  // moved file. A companion that cannot be moved does not fail the recovery.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, movedTo + suffix, ec);
  }
  return true;
}

sqlite3* OpenFile(const std::string& path, int flags, std::string& error) {
  sqlite3* db = nullptr;
  SqliteHeap::Install();
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = fmt::format("cannot open the event file '{}': {}", path, SqliteMessage(db));
    // A failed open usually still yields a handle that must be closed, after its message has been
    // read.
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 1000);
  return db;
}

}  // namespace

EventsDatabase::EventsDatabase(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

EventsDatabase::~EventsDatabase() {
  // The statement goes first, since sqlite3_close refuses a connection with unfinalised
  // statements.
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
}

bool EventsDatabase::Prepare(std::string& error) {
  if (!Exec(db_, kSchema, error)) return false;
  const char* sql = "INSERT INTO events(time, name, value) VALUES(?1, ?2, ?3)";
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK) {
    error = SqliteMessage(db_);
    return false;
  }
  // A table of that name from something else: the insert prepares, but reading its columns fails.
  sqlite3_stmt* check = nullptr;
  // Preparing is enough to resolve the column names; the query is never run.
  const bool columnsOk =
      sqlite3_prepare_v2(db_, "SELECT time, name, value FROM events LIMIT 0", -1, &check, nullptr) == SQLITE_OK;
  sqlite3_finalize(check);
  if (!columnsOk) error = SqliteMessage(db_);
  return columnsOk;
}

std::unique_ptr<EventsDatabase> EventsDatabase::Open(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    error = fmt::format("cannot create the folder '{}' for the event file: {}", parent.string(), ec.message());
    return nullptr;
  }
  std::string recovered;
  for (int attempt = 0; attempt < 2; ++attempt) {
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (db == nullptr) return nullptr;
    std::unique_ptr<EventsDatabase> store(new EventsDatabase(db, path));
    std::string why;
    // SQLite reads the file lazily, so garbage can pass OpenFile and is first noticed here. With
    // WAL and NORMAL a commit survives a killed process without a disk sync each time; a power cut
    // may lose the latest events.
    if (Exec(db, "PRAGMA journal_mode=WAL", why) && Exec(db, "PRAGMA synchronous=NORMAL", why) && store->Prepare(why)) {
      store->recovered_ = recovered;
      store->TakeWriteRoom();
      return store;
    }
    // Must be read before the reset closes the connection; the reset in turn releases the file
    // before it is moved.
    const int code = sqlite3_errcode(db);
    store.reset();
    // SQLITE_ERROR covers a readable database whose events table has other columns. Codes such as
    // busy or disk full leave the file in place.
    const bool unreadable = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR;
    if (!unreadable || attempt == 1) {
      error = fmt::format("cannot use the event file '{}': {}", path, why);
      return nullptr;
    }
    if (!MoveAside(path, recovered, error)) return nullptr;
    log::warn("analytics: '{}' was not a readable event file ({}); moved it to '{}' and started a new one", path, why,
              recovered);
  }
  return nullptr;
}

std::unique_ptr<EventsDatabase> EventsDatabase::OpenReadOnly(const std::string& path, std::string& error) {
  sqlite3* db = OpenFile(path, SQLITE_OPEN_READONLY, error);
  if (db == nullptr) return nullptr;
  return std::unique_ptr<EventsDatabase>(new EventsDatabase(db, path));
}

std::unique_ptr<EventsDatabase> EventsDatabase::OpenInMemory() {
  std::string error;
  sqlite3* db = OpenFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  RS_CHECK(db != nullptr, return nullptr, "analytics: {}", error);
  std::unique_ptr<EventsDatabase> store(new EventsDatabase(db, ":memory:"));
  RS_CHECK(store->Prepare(error), return nullptr, "analytics: {}", error);
  store->TakeWriteRoom();
  return store;
}

void EventsDatabase::TakeWriteRoom() {
  // The first insert of a connection fetches memory later ones reuse (see PreferenceStore): one
  // rolled back at open takes it out of play.
  std::string ignored;
  if (!Exec(db_, "BEGIN", ignored)) return;
  // Both NOT NULL columns need a value for the insert to go through; the third, left unbound, is
  // NULL.
  sqlite3_bind_double(insert_, 1, 0.0);
  sqlite3_bind_text(insert_, 2, "", 0, SQLITE_STATIC);
  sqlite3_step(insert_);
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  Exec(db_, "ROLLBACK", ignored);
}

bool EventsDatabase::Insert(double time, std::string_view name, std::optional<double> value) {
  RS_CHECK(insert_ != nullptr, return false, "analytics: the event file '{}' is open read-only", path_);
  sqlite3_bind_double(insert_, 1, time);
  // SQLITE_STATIC makes no copy; name only has to last until the bindings are cleared below.
  sqlite3_bind_text(insert_, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  if (value) {
    sqlite3_bind_double(insert_, 3, *value);
  } else {
    sqlite3_bind_null(insert_, 3);
  }
  const int rc = sqlite3_step(insert_);
  // A stepped statement must be reset before it can be bound again, so this happens on failure
  // too; rc keeps the result of the step.
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  if (rc != SQLITE_DONE) {
    log::error("analytics: storing event '{}' in '{}' failed: {}", name, path_, SqliteMessage(db_));
    return false;
  }
  return true;
}

// Rows are appended to what the caller passed in, and those read before an error stay there.
bool EventsDatabase::ReadAll(std::vector<EventRow>& rows, std::string& error) const {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT time, name, value FROM events ORDER BY rowid", -1, &select, nullptr) !=
      SQLITE_OK) {
    error = fmt::format("'{}' is not an event file: {}", path_, SqliteMessage(db_));
    sqlite3_finalize(select);
    return false;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    EventRow row;
    row.time = sqlite3_column_double(select, 0);
    const unsigned char* text = sqlite3_column_text(select, 1);
    row.name = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    // SQLite reads NULL as 0.0, so the type check keeps a missing value apart from a real zero.
    if (sqlite3_column_type(select, 2) != SQLITE_NULL) row.value = sqlite3_column_double(select, 2);
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) error = fmt::format("reading '{}' failed: {}", path_, SqliteMessage(db_));
  sqlite3_finalize(select);
  return rc == SQLITE_DONE;
}

}  // namespace rs
