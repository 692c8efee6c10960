#include "platform/store/StoreFile.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteHeap.h"

#include <pwd.h>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace rs::store_file {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAdvice =
    "Make the file and its folder writable, or choose another file with --prefs FILE or the "
    "ROLLSTACK_PREFS environment variable.";
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// True while there is a row; rc() tells why it stopped.
  bool Step() {
    if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) return false;
    rc_ = sqlite3_step(statement_);
    return rc_ == SQLITE_ROW;
  }
  bool Succeeded() const { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE; }
  int Rc() const { return rc_; }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? text : "";
  }
  int Int(int column) const { return sqlite3_column_int(statement_, column); }
  std::string Error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  int rc_ = SQLITE_OK;
};

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Failure(const std::string& path, int rc, const std::string& detail) {
  if ((rc & 0xff) == SQLITE_BUSY) {
    return "the preference store " + path +
           " is locked by another program (is the game already running?): " + detail;
  }
  return "cannot use the preference store " + path + ": " + detail + ". " + kAdvice;
}

// A corrupt file shows up as NOTADB or CORRUPT from whichever statement first reads it.
Outcome Verdict(const Statement& statement, const std::string& path, std::string& message) {
  if (statement.Succeeded()) return Outcome::Ok;
  if (IsCorruption(statement.Rc())) {
    message = statement.Error();
    return Outcome::NotAStore;
  }
  message = Failure(path, statement.Rc(), statement.Error());
  return Outcome::Failed;
}

Outcome Run(sqlite3* db, const std::string& path, const char* sql, std::string& message) {
  Statement statement(db, sql);
  while (statement.Step()) {
  }
  return Verdict(statement, path, message);
}

Outcome CheckIntegrity(sqlite3* db, const std::string& path, std::string& message) {
  // The full check: the quick one does not compare the key index with the table, and a store
  // whose index misses a row opens, reads and then fails every write.
  Statement check(db, "PRAGMA integrity_check");
  std::string verdict;
  while (check.Step()) {
    if (verdict.empty()) verdict = check.Text(0);
  }
  if (!check.Succeeded()) return Verdict(check, path, message);
  if (verdict != "ok") {
    message = "integrity check: " + verdict;
    return Outcome::NotAStore;
  }
  return Outcome::Ok;
}

// Exactly the two columns the store writes: key TEXT PRIMARY KEY, value INTEGER NOT NULL.
bool HasStoreColumns(sqlite3* db) {
  Statement columns(db, "PRAGMA table_info(prefs)");
  int count = 0;
  bool keyOk = false;
  bool valueOk = false;
  while (columns.Step()) {
    ++count;
    const std::string name = columns.Text(1);
    const std::string type = columns.Text(2);
    if (strcasecmp(name.c_str(), "key") == 0) {
      keyOk = strcasecmp(type.c_str(), "TEXT") == 0 && columns.Int(5) == 1;
    } else if (strcasecmp(name.c_str(), "value") == 0) {
      valueOk = strcasecmp(type.c_str(), "INTEGER") == 0 && columns.Int(3) == 1 &&
                columns.Int(5) == 0;
    }
  }
  return columns.Succeeded() && count == 2 && keyOk && valueOk;
}

bool HasPrefsTable(sqlite3* db) {
  Statement table(db, "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = 'prefs' COLLATE NOCASE");
  return table.Step();
}

Outcome CheckSchema(sqlite3* db, const std::string& path, std::string& message) {
  Statement tables(db,
                   "SELECT name FROM sqlite_schema WHERE type = 'table' "
                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
  std::vector<std::string> names;
  bool hasPrefs = false;
  while (tables.Step()) {
    names.push_back(tables.Text(0));
    hasPrefs = hasPrefs || strcasecmp(names.back().c_str(), "prefs") == 0;
  }
  if (!tables.Succeeded()) return Verdict(tables, path, message);
  if (hasPrefs && !HasStoreColumns(db)) {
    message = "its prefs table does not have the columns key TEXT PRIMARY KEY, value INTEGER NOT NULL";
    return Outcome::NotAStore;
  }
  // An empty database is a new store; one with other tables but no prefs is someone else's file.
  if (!hasPrefs && !names.empty()) {
    message = "it holds other tables (" + names.front() + (names.size() > 1 ? ", ..." : "") +
              ") and no prefs table";
    return Outcome::NotAStore;
  }
  return Outcome::Ok;
}

Outcome Configure(sqlite3* db, const std::string& path, std::string& message) {
  // A write-ahead log with full syncing makes every commit durable with one fsync, and a killed
  // process leaves either the old or the new value, never a torn file.
  Statement journal(db, "PRAGMA journal_mode = WAL");
  std::string mode;
  while (journal.Step()) mode = journal.Text(0);
  if (!journal.Succeeded()) return Verdict(journal, path, message);
  if (strcasecmp(mode.c_str(), "wal") != 0) {
    log::warn("preferences: {} keeps a {} journal (no write-ahead log here)", path, mode);
  }
  Outcome outcome = Run(db, path, "PRAGMA synchronous = FULL", message);
  if (outcome == Outcome::Ok) outcome = Run(db, path, kSchemaSql, message);
  // Rewriting the header's user version is a real write: a store that cannot take writes fails
  // here, at start-up, instead of losing every later save.
  if (outcome == Outcome::Ok) outcome = Run(db, path, "PRAGMA user_version = 1", message);
  return outcome;
}

// Garbage is recognised before SQLite opens the file: SQLite would otherwise reset a journal
// lying beside it, and the moved-aside copy must keep everything as it was found.
bool HasForeignHeader(const std::string& path) {
  static constexpr char kHeader[] = "SQLite format 3";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char start[sizeof kHeader] = {};
  const size_t got = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return got > 0 && (got < sizeof start || std::memcmp(start, kHeader, sizeof kHeader) != 0);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// `path` for a file: URI, every byte but the unreserved ones and '/' percent-encoded.
std::string UriPath(const std::string& path) {
  std::string uri;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

// Opens `name` (the store's path, or a URI for it) with `flags` after a look at the file's header.
Outcome OpenHandle(const std::string& path, const std::string& name, int flags, sqlite3*& handle,
                   std::string& message) {
  handle = nullptr;
  if (HasForeignHeader(path)) {
    message = "it does not start with the SQLite file header";
    return Outcome::NotAStore;
  }
  SqliteHeap::Install();
  const int rc = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    message = Failure(path, rc, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
    sqlite3_close_v2(handle);
    handle = nullptr;
    return Outcome::Failed;
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, kBusyTimeoutMs);
  return Outcome::Ok;
}


}  // namespace

bool PrepareLocation(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "no preference file given; choose one with --prefs FILE or ROLLSTACK_PREFS.";
    return false;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) {
    error = path + " is a folder, not a preference file; give a file name with --prefs FILE or "
                   "ROLLSTACK_PREFS.";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    error = path + " is not a regular file; give a file name with --prefs FILE or ROLLSTACK_PREFS.";
    return false;
  }
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      error = "cannot create the folder " + folder.string() + " for the preference store " + path +
              ": " + ec.message() + ". " + kAdvice;
      return false;
    }
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "the folder " + folder.string() + " of the preference store " + path +
            " is not writable: " + std::strerror(errno) + ". " + kAdvice;
    return false;
  }
  return true;
}

Outcome OpenDatabase(const std::string& path, sqlite3*& db, std::string& message) {
  db = nullptr;
  sqlite3* handle = nullptr;
  Outcome outcome = OpenHandle(path, path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, handle, message);
  if (outcome != Outcome::Ok) return outcome;
  // SQLite quietly opens a write-protected file read-only; the game would then lose every save.
  if (sqlite3_db_readonly(handle, "main") == 1) {
    message = "the preference store " + path + " is read-only. " + kAdvice;
    outcome = Outcome::Failed;
  }
  if (outcome == Outcome::Ok) outcome = CheckIntegrity(handle, path, message);
  if (outcome == Outcome::Ok) outcome = CheckSchema(handle, path, message);
  if (outcome == Outcome::Ok) outcome = Configure(handle, path, message);
  if (outcome != Outcome::Ok) {
    sqlite3_close_v2(handle);
    return outcome;
  }
  db = handle;
  return Outcome::Ok;
}

Outcome OpenDatabaseReadOnly(const std::string& path, sqlite3*& db, std::string& message) {
  db = nullptr;
  // Even a read-only connection leaves a -wal and a -shm file beside a store in WAL mode. The
  // game keeps its -wal for as long as it has the store open, so without one (or a rollback
  // journal) the file holds everything and is read as it lies, creating nothing.
  const bool pending = Exists(path + "-wal") || Exists(path + "-journal");
  const std::string uri = "file:" + UriPath(path) + (pending ? "?mode=ro" : "?mode=ro&immutable=1");
  sqlite3* handle = nullptr;
  Outcome outcome = OpenHandle(path, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, handle, message);
  if (outcome != Outcome::Ok) return outcome;
  outcome = CheckIntegrity(handle, path, message);
  if (outcome == Outcome::Ok) outcome = CheckSchema(handle, path, message);
  // A new, empty file has no table yet: a temporary one (in memory, never in the file) lets the
  // store's statements read it as empty.
  if (outcome == Outcome::Ok && !HasPrefsTable(handle)) {
    outcome = Run(handle, path,
                  "CREATE TEMP TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                  message);
  }
  if (outcome != Outcome::Ok) {
    sqlite3_close_v2(handle);
    return outcome;
  }
  db = handle;
  return Outcome::Ok;
}

bool CreateSchema(sqlite3* db, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, kSchemaSql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : "unknown error";
  sqlite3_free(message);
  return false;
}

bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
  const std::string base = path + ".corrupt-" + UtcStamp(std::time(nullptr));
  std::string target = base;
  for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    error = "cannot move the unreadable preference store " + path + " aside to " + target + ": " +
            std::strerror(errno) + ". " + kAdvice;
    return false;
  }
  // A journal left beside a fresh file would be replayed into it; it belongs to the old file.
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string journal = path + suffix;
    if (Exists(journal) && std::rename(journal.c_str(), (target + suffix).c_str()) != 0) {
      error = "cannot move the journal " + journal + " of the unreadable preference store aside: " +
              std::strerror(errno) + ". " + kAdvice;
      return false;
    }
  }
  std::remove((path + "-shm").c_str());
  movedTo = target;
  return true;
}

std::string UtcStamp(std::time_t time) {
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* account = getpwuid(getuid()); account && account->pw_dir) return account->pw_dir;
  return ".";
}

}  // namespace rs::store_file
