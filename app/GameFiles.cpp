#include "GameFiles.h"

#include "platform/sdk/SdkOptions.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/RunFiles.h"
#include "platform/store/PreferenceStore.h"

namespace rs {

namespace {

// The store, the event file beside it and the files SQLite keeps next to each.
void ProtectStore(RunFiles& files, const std::string& store, const std::string& whose) {
  for (const auto& [what, path] : {std::pair{whose + " preference store", store},
                                   std::pair{whose + " event file", EventsPathBeside(store)}}) {
    files.Protect(what, path);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) files.Protect(what + "'s " + suffix + " file", path + suffix);
  }
}

}  // namespace

std::string StorePathOf(const AppOptions& options) {
  return options.prefsPath.empty() ? DefaultPreferencesPath() : options.prefsPath;
}

bool KeepsProgressInMemory(const AppOptions& options) { return options.level && options.prefsPath.empty(); }

std::optional<int> CheckGameFiles(const AppOptions& options, std::ostream& err) {
  RunFiles files;
  // The player's own store is kept even by a run on another store or on none at all.
  ProtectStore(files, StorePathOf(options), "the");
  if (DefaultPreferencesPath() != StorePathOf(options)) ProtectStore(files, DefaultPreferencesPath(), "the player's");
  files.Protect("the --input script", options.inputScript);
  files.Output("--journal", options.journalPath);
  files.Output("--record", options.recordScript);
  files.Output("--screenshot", options.screenshotPath);
  const std::string clash = files.FindClash();
  if (clash.empty()) return std::nullopt;
  err << "rollstack: " << clash << "\n";
  return kExitUsage;
}

}  // namespace rs
