#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

/// One stored design event: UTC seconds since the Unix epoch, the name, the optional value.
struct EventRow {
  /// UTC seconds since the Unix epoch.
  double time = 0.0;
  std::string name;
  std::optional<double> value;
};

/// The analytics event file: SQLite table `events(time, name, value)`, one row per design event in
/// the order sent. Writes survive a killed process (WAL). Main thread only.
class EventsDatabase {
 public:
  /// Opens or creates `path` (and its folders) for writing. A file that is not an event store
  /// (garbage, truncated, another schema) is moved aside to `<path>.corrupt-<UTC timestamp>` with
  /// a warning, and a new one is started. nullptr and a message in `error` when it cannot be done.
  static std::unique_ptr<EventsDatabase> Open(const std::string& path, std::string& error);
  /// Opens an existing file without creating or changing anything (the events tool).
  static std::unique_ptr<EventsDatabase> OpenReadOnly(const std::string& path, std::string& error);
  /// An event store in memory, lost at exit.
  static std::unique_ptr<EventsDatabase> OpenInMemory();
  ~EventsDatabase();
  EventsDatabase(const EventsDatabase&) = delete;
  EventsDatabase& operator=(const EventsDatabase&) = delete;

  /// Appends one event; false (and a logged error) when the write failed.
  bool Insert(double time, std::string_view name, std::optional<double> value);
  /// Every event in the order stored; false with a message when the table cannot be read.
  bool ReadAll(std::vector<EventRow>& rows, std::string& error) const;

  /// The file, ":memory:" for a store in memory.
  const std::string& Path() const { return path_; }
  /// Where a corrupt file was moved to at Open, empty if none.
  const std::string& RecoveredCorruptFile() const { return recovered_; }

 private:
  EventsDatabase(sqlite3* db, std::string path);
  bool Prepare(std::string& error);
  void TakeWriteRoom();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string path_;
  std::string recovered_;
};

}  // namespace rs
