#include "platform/store/Prefs.h"

#include "platform/store/PreferenceStore.h"

#include <memory>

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

void Prefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }

bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }

}  // namespace rs
