#pragma once
// The persistent preference store: 32-bit signed integers under string keys, kept in one SQLite
// file. Every write is on disk when it returns, so a killed game never loses a saved coin.

#include "platform/store/PrefWrite.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

/// One open preference file (or an in-memory store). Main thread only. The file is opened once
/// and stays open, with its statements prepared, until the store is destroyed. Reads go to the
/// file every time, so a change made by `rollstack prefs` from another shell is seen at once.
class PreferenceStore {
 public:
  /// Called after every successful SetInt, with the key and the value now stored. The key view
  /// is valid only during the call.
  using WriteObserver = std::function<void(std::string_view key, int value)>;

  /// Opens the store at `path`, creating missing folders, the file and its table. A file that is
  /// not a readable store (garbage, truncated, another table layout) is renamed to
  /// `<path>.corrupt-<UTC time, e.g. 20261222T210500Z>` with a warning in the log, and a fresh
  /// store starts in its place (see RecoveredCorruptFile()). Returns nullptr and fills `error`
  /// with what went wrong and what to do when the store cannot be used for writing (read-only or
  /// uncreatable folder, read-only file, path is a folder, file locked by another program...).
  static std::unique_ptr<PreferenceStore> Open(const std::string& path, std::string& error);

  /// Opens an existing store at `path` for a look, read-only: nothing in the file or beside it
  /// changes, and a file that is not a readable store is reported in `error` (nullptr), not moved
  /// aside. Writes through this store fail.
  static std::unique_ptr<PreferenceStore> OpenReadOnly(const std::string& path, std::string& error);

  /// A store that lives in memory and is gone with the object (tests, fallback). Never null.
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  /// Closes the file; every acknowledged write is already on disk.
  ~PreferenceStore();

  /// The stored value of `key`, or `defaultValue` when the key was never written. A value that
  /// is not a 32-bit integer (the file was edited by hand) also reads as the default, with a
  /// warning. Allocates nothing.
  int GetInt(std::string_view key, int defaultValue = 0) const;

  /// Stores `value` under `key`. Durable when it returns true: the write survives the process
  /// being killed right after. Returns false, with an error in the log, when the write failed;
  /// the stored value is then unchanged. Allocates nothing (apart from the observer's own work).
  bool SetInt(std::string_view key, int value);

  /// Stores every write of `writes` in one transaction: after a failure, a crash or a kill the
  /// file holds either all of them or none. Keys that belong together (the level index and its
  /// loop, the wallet and what was bought with it) are written this way. Durable when it returns
  /// true; on false (logged) nothing of the batch is stored. The observer sees each write, in
  /// order, once the whole batch is durable. A key given twice keeps its last value.
  bool SetInts(std::span<const PrefWrite> writes);

  /// Called before every statement that changes the file (each write, and the commit of a
  /// batch); returning false makes that statement fail the way a full disk would. For tests of
  /// what a failed or killed write leaves behind; empty removes it.
  using FaultHook = std::function<bool()>;
  void SetFaultHook(FaultHook hook);
  /// What a row holds, as found: a 32-bit integer, or something a hand edit left there.
  struct StoredValue {
    /// The key has a row.
    bool present = false;
    /// Its value when that is a 32-bit integer.
    std::optional<int> value;
    /// Otherwise what it holds, for messages ("text 'abc'", "the real number 2.5").
    std::string found;
  };
  /// The row of `key` as it is stored.
  StoredValue Lookup(std::string_view key) const;

  /// True when `key` has a stored row.
  bool HasKey(std::string_view key) const;

  /// Removes every key (the `prefs reset` command; the game itself never deletes keys). Durable
  /// when it returns true. The write observer is not called.
  bool DeleteAll();

  /// Every stored key with its value, sorted by key (byte order). Rows whose value is not a
  /// 32-bit integer are left out, with a warning.
  std::vector<std::pair<std::string, int>> List() const;

  /// The file this store was opened from; ":memory:" for an in-memory store.
  const std::string& Path() const;

  /// Installs the observer of successful writes (replacing any previous one); an empty function
  /// removes it. Called on the main thread, inside SetInt, after the write is durable.
  void SetWriteObserver(WriteObserver observer);

  /// Where Open moved a corrupt file it found at Path(); empty when it found none.
  const std::string& RecoveredCorruptFile() const;

 private:
  PreferenceStore(sqlite3* db, std::string path);
  bool Prepare(std::string& error);
  void TakeWriteRoom();
  bool RunWrite(sqlite3_stmt* statement, std::string_view what);
  bool StepWrite(sqlite3_stmt* statement);
  const char* LastWriteError() const;
  bool WriteBatch(std::span<const PrefWrite> writes);
  void BindKey(sqlite3_stmt* statement, std::string_view key) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* getStatement_ = nullptr;
  sqlite3_stmt* setStatement_ = nullptr;
  sqlite3_stmt* listStatement_ = nullptr;
  sqlite3_stmt* deleteAllStatement_ = nullptr;
  sqlite3_stmt* beginStatement_ = nullptr;
  sqlite3_stmt* commitStatement_ = nullptr;
  sqlite3_stmt* rollbackStatement_ = nullptr;
  std::string path_;
  std::string recoveredCorruptFile_;
  WriteObserver writeObserver_;
  FaultHook faultHook_;
  bool faultInjected_ = false;
};

/// The preference file to use when no `--prefs FILE` is given: $ROLLSTACK_PREFS when set and not
/// empty, else $XDG_DATA_HOME/rollstack/prefs.sqlite (XDG_DATA_HOME absolute), else
/// ~/.local/share/rollstack/prefs.sqlite.
std::string DefaultPreferencesPath();

}  // namespace rs
