#pragma once
// The file side of the preference store: where the file goes, whether what is there is a store,
// and moving an unreadable one aside. Used by PreferenceStore only.

#include <ctime>
#include <string>

struct sqlite3;

namespace rs::store_file {

/// What OpenDatabase found.
enum class Outcome {
  Ok,         ///< Open, checked, configured and writable.
  NotAStore,  ///< Garbage, truncated or another table layout: to be moved aside.
  Failed,     ///< Cannot be used (locked, read-only, I/O error): the caller reports it.
};

/// Refuses a path that is empty, a folder or not a regular file, creates missing folders and
/// checks that the folder takes new files (the journal lives beside the store). False with a
/// message that says what to do.
bool PrepareLocation(const std::string& path, std::string& error);

/// Opens `path`, checks its contents, switches it to a write-ahead log with full syncing, creates
/// the table when the file is new and proves that it takes writes. On Ok `db` is the open
/// connection (the caller owns it); otherwise `db` is null and `message` holds why the file is
/// not a store (NotAStore) or the full error to show (Failed).
Outcome OpenDatabase(const std::string& path, sqlite3*& db, std::string& message);

/// Opens an existing `path` read-only for a look (`rollstack prefs list`): checks its contents as
/// OpenDatabase does but changes nothing, neither the file nor its journal files. A file without
/// the prefs table reads as an empty store. Same outcomes and `message` as OpenDatabase.
Outcome OpenDatabaseReadOnly(const std::string& path, sqlite3*& db, std::string& message);

/// Creates the prefs table when it is missing. False with SQLite's message on failure.
bool CreateSchema(sqlite3* db, std::string& error);

/// Renames `path`, with its journal files, to `<path>.corrupt-<UtcStamp>` (with "-2", "-3"...
/// appended when that name is taken) and sets `movedTo`. False with a message when it cannot.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error);

/// `time` in UTC as 20261222T210500Z.
std::string UtcStamp(std::time_t time);

/// $HOME, else the account's home folder, else ".".
std::string HomeFolder();

}  // namespace rs::store_file
