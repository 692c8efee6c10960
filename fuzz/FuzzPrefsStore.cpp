// The preference store on an arbitrary file: it opens (moving an unreadable file aside), or
// refuses with a message; once open, every read, write and batch works and survives a reopen.

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    rs::log::Init("off");
    fs::path made = fs::temp_directory_path() / ("rs-fuzz-prefs-" + std::to_string(getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = Folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const std::string path = (folder / "prefs.sqlite").string();
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  std::string error;
  auto store = rs::PreferenceStore::Open(path, error);
  if (!store) {
    if (error.empty()) std::abort();
    return 0;
  }
  int sum = 0;
  for (const auto& [key, value] : store->List()) sum ^= store->GetInt(key, value);
  const rs::PrefWrite pair[] = {{"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", sum}};
  if (!store->SetInt("EarnedCoins", 7) || !store->SetInts(pair)) std::abort();
  store.reset();
  auto again = rs::PreferenceStore::Open(path, error);
  if (!again || again->GetInt("EarnedCoins") != 7 || again->GetInt("CurrentLevelLoopIndex") != sum) std::abort();
  return 0;
}
