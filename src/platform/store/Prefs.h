#pragma once
// The preference store as the game sees it: static calls, no SQLite in sight.

#include <string_view>

namespace rs {

class PreferenceStore;

/// The store the game reads and writes through. The app installs the opened file store at
/// start-up; until then (and after Install(nullptr)) an in-memory store stands in, so tests and
/// demos run without touching the player's file. Main thread only.
class Prefs {
 public:
  /// Routes every call to `store`, which the caller owns and keeps alive until another Install.
  /// nullptr switches to the in-memory fallback (a fresh, empty one each time).
  static void Install(PreferenceStore* store);
  /// The installed store (never null: the fallback when none is installed).
  static PreferenceStore& Current();
  /// The stored value, or `defaultValue` for a key never written.
  static int GetInt(std::string_view key, int defaultValue = 0);
  /// Stores the value at once, durably; a failed write is logged by the store.
  static void SetInt(std::string_view key, int value);
  /// True when the key has been written.
  static bool HasKey(std::string_view key);
};

}  // namespace rs
