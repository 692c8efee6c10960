/*
 * Routes each static preference call to one process-wide store: the installed one, or an in-memory
 * one made on demand. The store is looked up again on every call, so a new Install takes effect at
 * the next read or write. A Batch holds its writes itself and looks up the store only in Commit.
 */
#include "platform/store/Prefs.h"

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <memory>
#include <span>

namespace rs {

namespace {

struct PrefsState {
  PreferenceStore* installed = nullptr;
  std::unique_ptr<PreferenceStore> fallback;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

}  // namespace

void Prefs::Install(PreferenceStore* store) {
  PrefsState& state = State();
  state.installed = store;
  // Installing a real store frees the in-memory one, so references that Current() gave out to it
  // dangle from here on.
  state.fallback = store ? nullptr : PreferenceStore::OpenInMemory();
}

PreferenceStore& Prefs::Current() {
  PrefsState& state = State();
  if (state.installed) return *state.installed;
  if (!state.fallback) state.fallback = PreferenceStore::OpenInMemory();
  return *state.fallback;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return Current().GetInt(key, defaultValue);
}

int Prefs::GetIntInRange(std::string_view key, int lo, int hi, int defaultValue) {
  const int stored = Current().GetInt(key, defaultValue);
  if (stored >= lo && stored <= hi) return stored;
  log::warn("preferences: \"{}\" = {} is outside its range {}..{}; it is reset to {}", key, stored, lo, hi,
            defaultValue);
  Current().SetInt(key, defaultValue);
  return defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }

bool Prefs::SetInts(std::initializer_list<PrefWrite> writes) {
  return Current().SetInts(std::span<const PrefWrite>(writes.begin(), writes.size()));
}

bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }

Prefs::Batch& Prefs::Batch::SetInt(std::string_view key, int value) {
  // keyBytes_ never passes kInlineKeyBytes, so the subtraction cannot wrap. With 250 bytes used, a
  // 6-byte key still fits and a 7-byte key goes to the overflow.
  const bool fits = overflow_.empty() && inlineCount_ < kInlineWrites && key.size() <= kInlineKeyBytes - keyBytes_;
  if (!fits) {
    overflow_.emplace_back(std::string(key), value);
    return *this;
  }
  char* copy = keys_.data() + keyBytes_;
  std::copy(key.begin(), key.end(), copy);
  keyBytes_ += key.size();
  inline_[inlineCount_++] = PrefWrite{std::string_view(copy, key.size()), value};
  return *this;
}

bool Prefs::Batch::Commit() {
  bool stored = false;
  if (overflow_.empty()) {
    stored = Current().SetInts(std::span<const PrefWrite>(inline_.data(), inlineCount_));
  } else {
    std::vector<PrefWrite> writes(inline_.begin(), inline_.begin() + static_cast<std::ptrdiff_t>(inlineCount_));
    // These entries view the strings inside overflow_, which must stay untouched until SetInts
    // returns; it is cleared only afterwards.
    for (const auto& [key, value] : overflow_) writes.push_back({key, value});
    stored = Current().SetInts(writes);
  }
  // The batch is emptied even when the store refused the writes, so a retry has to gather them
  // again.
  inlineCount_ = 0;
  keyBytes_ = 0;
  overflow_.clear();
  return stored;
}

}  // namespace rs
