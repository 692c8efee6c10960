#pragma once
// The preference store as the game sees it: static calls, no SQLite in sight.

#include "platform/store/PrefWrite.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  /// The stored value when it lies in [lo, hi]; a value outside (a damaged or hand-edited store)
  /// is logged, replaced in the store by `defaultValue` and returned as that. Other keys are left
  /// as they are.
  static int GetIntInRange(std::string_view key, int lo, int hi, int defaultValue = 0);
  /// Stores the value at once, durably; a failed write is logged by the store.
  static void SetInt(std::string_view key, int value);
  /// Stores every write in one transaction, all or none (see PreferenceStore::SetInts): for
  /// keys that belong together, such as {{"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", 4}}.
  /// False (logged by the store) when nothing was stored.
  static bool SetInts(std::initializer_list<PrefWrite> writes);
  /// True when the key has been written.
  static bool HasKey(std::string_view key);

  /// Writes gathered over a few calls and stored together by Commit, in one transaction. The
  /// keys are copied. A batch of up to kInlineWrites writes whose keys fit kInlineKeyBytes in all
  /// (every batch the game makes in play) touches no heap; a larger one goes on in an overflow.
  class Batch {
   public:
    static constexpr size_t kInlineWrites = 8;
    static constexpr size_t kInlineKeyBytes = 256;

    Batch() = default;
    // The gathered writes point into the batch's own key buffer.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    Batch& SetInt(std::string_view key, int value);
    /// Stores every gathered write, all or none, and empties the batch. True when stored.
    bool Commit();
    bool Empty() const { return inlineCount_ == 0 && overflow_.empty(); }

   private:
    std::array<PrefWrite, kInlineWrites> inline_{};
    std::array<char, kInlineKeyBytes> keys_{};
    size_t inlineCount_ = 0;
    size_t keyBytes_ = 0;
    // Once a write did not fit, it and every later one go here, so the order of writes holds.
    std::vector<std::pair<std::string, int>> overflow_;
  };
};

}  // namespace rs
