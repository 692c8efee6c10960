/*
 * Stores integers by key in one SQLite table through a fixed set of statements that are prepared
 * once and reused. Each factory gives the database handle to a new PreferenceStore and runs
 * Prepare before any key is read or written; the writable ones then call TakeWriteRoom. A later
 * call binds its values, steps, reads the result and resets the statement, which ends its hold on
 * the database. SetInt, SetInts and DeleteAll step through StepWrite, where the fault hook can
 * refuse them, and the write observer hears of a value only after it has been stored.
 */
#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteHeap.h"
#include "platform/store/StoreFile.h"

#include <sqlite3.h>

#include <cstdlib>
#include <limits>
#include <optional>

namespace rs {

namespace {

constexpr const char* kGetSql = "SELECT value FROM prefs WHERE key = ?1";
// A key that already has a row gets its value replaced instead of failing on the conflict;
// `excluded` is the row that could not be inserted.
constexpr const char* kSetSql =
    "INSERT INTO prefs(key, value) VALUES (?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kListSql = "SELECT key, value FROM prefs ORDER BY key";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";
// IMMEDIATE takes the write lock at once, so a lock held by another process fails the batch before
// its first write and not halfway through.
constexpr const char* kBeginSql = "BEGIN IMMEDIATE";
constexpr const char* kCommitSql = "COMMIT";
constexpr const char* kRollbackSql = "ROLLBACK";
constexpr const char* kMemoryPath = ":memory:";

// A value put in by hand (sqlite3 shell) may be text, a real or a 64-bit number; reading it
// through sqlite3_column_int would silently truncate it into a wrong value.
std::optional<int> ReadInt(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 value = sqlite3_column_int64(statement, column);
  // 3000000000 is above the upper limit of 2147483647 and gives no value; a plain cast would
  // typically turn it into -1294967296.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// What a value that is not a 32-bit integer is, for a message that helps mend the hand edit.
std::string DescribeValue(sqlite3_stmt* statement, int column) {
  // The type first: reading the text converts the value, after which its type is undefined.
  const int type = sqlite3_column_type(statement, column);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // SQLite returns a null pointer for a NULL value, and building a std::string from null is
  // undefined.
  const std::string shown = text ? text : "";
  switch (type) {
    case SQLITE_INTEGER:
      return "the integer " + shown + ", outside the 32-bit range";
    case SQLITE_FLOAT:
      return "the real number " + shown;
    case SQLITE_TEXT:
      return "the text '" + shown + "'";
    case SQLITE_NULL:
      return "NULL";
    default:
      return "a blob of " + std::to_string(sqlite3_column_bytes(statement, column)) + " bytes";
  }
}

// Returns a statement the caller must finalize, or null with `error` set. The persistent flag
// tells SQLite that the statement will be kept for a long time. The message is copied before the
// finalize call, and finalizing a null statement does nothing.
sqlite3_stmt* PrepareOne(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
      SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return nullptr;
  }
  return statement;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path,
                                                        std::string& error) {
  error.clear();
  if (!store_file::PrepareLocation(path, error)) return nullptr;

  std::string recovered;
  sqlite3* db = nullptr;
  std::string reason;
  store_file::Outcome outcome = store_file::OpenDatabase(path, db, reason);
  // An unreadable file is moved aside once and the path is opened again. If the second attempt
  // also finds no store, the next check gives up, so this cannot loop or pile up renamed files.
  if (outcome == store_file::Outcome::NotAStore) {
    if (!store_file::MoveAside(path, recovered, error)) return nullptr;
    log::warn("preferences: {} is not a readable preference store ({}); moved it to {} and "
              "starting with default preferences",
              path, reason, recovered);
    outcome = store_file::OpenDatabase(path, db, reason);
  }
  if (outcome == store_file::Outcome::NotAStore) {
    error = "cannot start a fresh preference store at " + path + ": " + reason;
    return nullptr;
  }
  if (outcome != store_file::Outcome::Ok) {
    error = reason;
    return nullptr;
  }

  // The store owns the handle from here on, so returning null after a failed Prepare also
  // finalizes the statements and closes the database.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, path));
  store->recoveredCorruptFile_ = std::move(recovered);
  if (!store->Prepare(error)) {
    error = "cannot use the preference store " + path + ": " + error;
    return nullptr;
  }
  store->TakeWriteRoom();
  return store;
}

// Leaves out the steps of Open that touch the disk or the write lock: preparing the location,
// moving a file aside and TakeWriteRoom. Prepare still compiles the write statements, because
// SQLite refuses a write to a read-only database when it is stepped.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenReadOnly(const std::string& path,
                                                                std::string& error) {
  error.clear();
  sqlite3* db = nullptr;
  std::string reason;
  const store_file::Outcome outcome = store_file::OpenDatabaseReadOnly(path, db, reason);
  if (outcome == store_file::Outcome::NotAStore) {
    error = path + " is not a readable preference store (" + reason +
            "); it is left as it is, and the game moves it aside and starts fresh at its next start";
    return nullptr;
  }
  if (outcome != store_file::Outcome::Ok) {
    error = reason;
    return nullptr;
  }
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, path));
  if (!store->Prepare(error)) {
    error = "cannot read the preference store " + path + ": " + error;
    return nullptr;
  }
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  sqlite3* db = nullptr;
  std::string error;
  SqliteHeap::Install();
  const int rc = sqlite3_open_v2(kMemoryPath, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
  // The handle is wrapped before `rc` is looked at, because SQLite usually returns one even when
  // opening fails and it still has to be closed. It is null only when memory ran out, which the
  // message below allows for.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(db, kMemoryPath));
  // The order matters: the statements name the prefs table, so they compile only after
  // CreateSchema has made it. A failure aborts the program, which is why callers never get null.
  RS_CHECK(rc == SQLITE_OK && store_file::CreateSchema(db, error) && store->Prepare(error),
           std::abort(), "cannot create an in-memory preference store: {}",
           db ? sqlite3_errmsg(db) : "out of memory");
  store->TakeWriteRoom();
  return store;
}

PreferenceStore::PreferenceStore(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)) {}

// The statements go before the connection, since sqlite3_close_v2 keeps a connection alive until
// its last statement is finalized. Finalizing null is harmless, so a store whose Prepare failed
// half way can be destroyed too.
PreferenceStore::~PreferenceStore() {
  sqlite3_finalize(getStatement_);
  sqlite3_finalize(setStatement_);
  sqlite3_finalize(listStatement_);
  sqlite3_finalize(deleteAllStatement_);
  sqlite3_finalize(beginStatement_);
  sqlite3_finalize(commitStatement_);
  sqlite3_finalize(rollbackStatement_);
  sqlite3_close_v2(db_);
}

// Tries every statement even after one has failed, so `error` ends up with the message of the last
// failure. Those that did compile stay in their members for the destructor.
bool PreferenceStore::Prepare(std::string& error) {
  getStatement_ = PrepareOne(db_, kGetSql, error);
  setStatement_ = PrepareOne(db_, kSetSql, error);
  listStatement_ = PrepareOne(db_, kListSql, error);
  deleteAllStatement_ = PrepareOne(db_, kDeleteAllSql, error);
  beginStatement_ = PrepareOne(db_, kBeginSql, error);
  commitStatement_ = PrepareOne(db_, kCommitSql, error);
  rollbackStatement_ = PrepareOne(db_, kRollbackSql, error);
  return getStatement_ && setStatement_ && listStatement_ && deleteAllStatement_ && beginStatement_ &&
         commitStatement_ && rollbackStatement_;
}

void PreferenceStore::TakeWriteRoom() {
  // A write needs memory a read does not (the journal's pages, the log's frame buffer); SQLite's
  // heap keeps what a write frees for the next one. A write rolled back here fetches that memory
  // at open, so the first payout in play finds it waiting. Nothing reaches the file.
  const bool begun = sqlite3_step(beginStatement_) == SQLITE_DONE;
  sqlite3_reset(beginStatement_);
  // This is only a warm-up, so when the write lock cannot be had the store is still usable and
  // nothing is logged.
  if (!begun) return;
  BindKey(setStatement_, "");
  sqlite3_bind_int(setStatement_, 2, 0);
  sqlite3_step(setStatement_);
  sqlite3_reset(setStatement_);
  sqlite3_clear_bindings(setStatement_);
  sqlite3_step(rollbackStatement_);
  sqlite3_reset(rollbackStatement_);
}

// The length is passed along, so the view needs no terminating zero. SQLite keeps only the
// pointer, so callers clear the bindings before they return and the caller's key may go away.
void PreferenceStore::BindKey(sqlite3_stmt* statement, std::string_view key) const {
  // The key is bound, never spliced into SQL. SQLITE_STATIC: the view outlives the step, and an
  // empty view may carry a null pointer, which SQLite would take for SQL NULL.
  sqlite3_bind_text64(statement, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// A refused write is never stepped. The flag is set anew at each call, so LastWriteError can tell
// a refusal from a failure SQLite reported itself.
bool PreferenceStore::StepWrite(sqlite3_stmt* statement) {
  faultInjected_ = faultHook_ && !faultHook_();
  return !faultInjected_ && sqlite3_step(statement) == SQLITE_DONE;
}

const char* PreferenceStore::LastWriteError() const {
  return faultInjected_ ? "injected fault" : sqlite3_errmsg(db_);
}

// Runs a single write outside a transaction, so SQLite commits it within the step. The error is
// logged before the reset, and the reset happens on success and failure alike, because the
// statement must be ready for the next call.
bool PreferenceStore::RunWrite(sqlite3_stmt* statement, std::string_view what) {
  const bool ok = StepWrite(statement);
  if (!ok) {
    log::error("preferences: writing {} to {} failed: {}", what, path_, LastWriteError());
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

// A missing key gives the default silently, a row of the wrong type gives it with a warning, and a
// failed read gives it with an error. A row holding 2.5 read with default 3 therefore returns 3
// and warns.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  BindKey(getStatement_, key);
  int result = defaultValue;
  const int rc = sqlite3_step(getStatement_);
  if (rc == SQLITE_ROW) {
    if (std::optional<int> value = ReadInt(getStatement_, 0)) {
      result = *value;
    } else {
      log::warn("preferences: {} in {} does not hold a 32-bit integer; using {}", key, path_,
                defaultValue);
    }
  } else if (rc != SQLITE_DONE) {
    log::error("preferences: reading {} from {} failed: {}; using {}", key, path_,
               sqlite3_errmsg(db_), defaultValue);
  }
  // Without the reset the finished read could keep its lock and block a writer in another process.
  sqlite3_reset(getStatement_);
  sqlite3_clear_bindings(getStatement_);
  return result;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  BindKey(setStatement_, key);
  sqlite3_bind_int(setStatement_, 2, value);
  if (!RunWrite(setStatement_, key)) return false;
  if (writeObserver_) writeObserver_(key, value);
  return true;
}

// Expects the transaction SetInts has begun. On false it leaves that transaction as it is, and the
// caller rolls it back. The fault hook is asked once for each write and once for the commit, so
// four times for a batch of three.
bool PreferenceStore::WriteBatch(std::span<const PrefWrite> writes) {
  for (const PrefWrite& write : writes) {
    BindKey(setStatement_, write.key);
    sqlite3_bind_int(setStatement_, 2, write.value);
    const bool ok = StepWrite(setStatement_);
    // SQLite rejects new bindings on a statement that has been stepped and not reset, so this must
    // come before the next round.
    sqlite3_reset(setStatement_);
    sqlite3_clear_bindings(setStatement_);
    if (!ok) return false;
  }
  const bool committed = StepWrite(commitStatement_);
  sqlite3_reset(commitStatement_);
  return committed;
}

bool PreferenceStore::SetInts(std::span<const PrefWrite> writes) {
  // An empty batch succeeds without a transaction. The error message below also depends on this
  // check, since it reads the first element.
  if (writes.empty()) return true;
  const bool begun = sqlite3_step(beginStatement_) == SQLITE_DONE;
  sqlite3_reset(beginStatement_);
  if (!begun || !WriteBatch(writes)) {
    // Logged before the rollback, whose own result would replace SQLite's message.
    log::error("preferences: writing {} keys from {} on to {} failed: {}; none of them is stored",
               writes.size(), writes.front().key, path_, LastWriteError());
    // A failed COMMIT may already have ended the transaction; ROLLBACK then has nothing to undo.
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollbackStatement_);
      sqlite3_reset(rollbackStatement_);
    }
    return false;
  }
  if (writeObserver_) {
    // Duplicates are reported as given: for a = 1 followed by a = 2 the observer is called twice,
    // while the file holds 2.
    for (const PrefWrite& write : writes) writeObserver_(write.key, write.value);
  }
  return true;
}

void PreferenceStore::SetFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }

// Tells apart what GetInt folds into the default: no row, an integer, or something else with a
// description. A failed read is logged and comes back as not present.
PreferenceStore::StoredValue PreferenceStore::Lookup(std::string_view key) const {
  StoredValue stored;
  BindKey(getStatement_, key);
  const int rc = sqlite3_step(getStatement_);
  if (rc == SQLITE_ROW) {
    stored.present = true;
    // ReadInt goes first because DescribeValue converts the column to text, after which its type
    // can no longer be relied on.
    stored.value = ReadInt(getStatement_, 0);
    if (!stored.value) stored.found = DescribeValue(getStatement_, 0);
  } else if (rc != SQLITE_DONE) {
    log::error("preferences: reading {} from {} failed: {}", key, path_, sqlite3_errmsg(db_));
  }
  sqlite3_reset(getStatement_);
  sqlite3_clear_bindings(getStatement_);
  return stored;
}

// A row counts even when its value is not an integer, so this can be true for a key that GetInt
// answers with the default. A failed read is logged and gives false.
bool PreferenceStore::HasKey(std::string_view key) const {
  BindKey(getStatement_, key);
  const int rc = sqlite3_step(getStatement_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    log::error("preferences: reading {} from {} failed: {}", key, path_, sqlite3_errmsg(db_));
  }
  sqlite3_reset(getStatement_);
  sqlite3_clear_bindings(getStatement_);
  return rc == SQLITE_ROW;
}

// Deleting from an empty table also succeeds.
bool PreferenceStore::DeleteAll() { return RunWrite(deleteAllStatement_, "the reset"); }

std::vector<std::pair<std::string, int>> PreferenceStore::List() const {
  std::vector<std::pair<std::string, int>> entries;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(listStatement_)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(listStatement_, 0));
    // The byte count keeps a key with an embedded zero whole. The text is copied because SQLite's
    // pointer is valid only until the next step.
    std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(listStatement_, 0)));
    if (std::optional<int> value = ReadInt(listStatement_, 1)) {
      entries.emplace_back(std::move(key), *value);
    } else {
      log::warn("preferences: {} in {} does not hold a 32-bit integer; left out", key, path_);
    }
  }
  // A failure part way is logged, and the entries read so far are still returned.
  if (rc != SQLITE_DONE) {
    log::error("preferences: listing {} failed: {}", path_, sqlite3_errmsg(db_));
  }
  sqlite3_reset(listStatement_);
  return entries;
}

const std::string& PreferenceStore::Path() const { return path_; }

void PreferenceStore::SetWriteObserver(WriteObserver observer) {
  writeObserver_ = std::move(observer);
}

const std::string& PreferenceStore::RecoveredCorruptFile() const { return recoveredCorruptFile_; }

// Only works out the path and touches no file. An empty ROLLSTACK_PREFS counts as unset.
std::string DefaultPreferencesPath() {
  const char* explicitPath = std::getenv("ROLLSTACK_PREFS");
  if (explicitPath && *explicitPath) return explicitPath;
  const std::string tail = "rollstack/prefs.sqlite";
  // Relative XDG paths are to be ignored, or the store would follow the working folder.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // With XDG_DATA_HOME set to /data the result is /data/rollstack/prefs.sqlite; with the relative
  // value data it is skipped and the home folder is used.
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/" + tail;
  return store_file::HomeFolder() + "/.local/share/" + tail;
}

}  // namespace rs
