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
    // A memory-backed folder where there is one: the store syncs every write, and a disk would
    // make that a few inputs a second.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path made = base / ("rs-fuzz-prefs-" + std::to_string(getpid()));
    fs::create_directories(made);
    return made;
  }();
  return folder;
}

void RemoveFolder() {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "preference store: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = Folder();
  // Registered once the folder exists, so it runs before the folder's name is destroyed; a run
  // that stops on a finding keeps the file for a look.
  static const bool removedAtExit = std::atexit(RemoveFolder) == 0;
  (void)removedAtExit;
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const std::string path = (folder / "prefs.sqlite").string();
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  std::string error;
  auto store = rs::PreferenceStore::Open(path, error);
  if (!store) {
    if (error.empty()) Fail("refused the file without a message", "");
    return 0;
  }
  int sum = 0;
  for (const auto& [key, value] : store->List()) sum ^= store->GetInt(key, value);
  const rs::PrefWrite pair[] = {{"CurrentLevelIndex", 0}, {"CurrentLevelLoopIndex", sum}};
  if (!store->SetInt("EarnedCoins", 7)) Fail("refused a write to a file it opened", path);
  if (!store->SetInts(pair)) Fail("refused a batch on a file it opened", path);
  store.reset();
  auto again = rs::PreferenceStore::Open(path, error);
  if (!again) Fail("could not reopen its own file:", error);
  if (again->GetInt("EarnedCoins") != 7 || again->GetInt("CurrentLevelLoopIndex") != sum) {
    Fail("lost a write across a reopen", "");
  }
  return 0;
}
