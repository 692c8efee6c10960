#pragma once
// Which files a run of rollstack keeps, reads and writes, and the check that no output of the
// run lands on a file it must keep.

#include "platform/shell/AppOptions.h"

#include <optional>
#include <ostream>
#include <string>

namespace rs {

/// The preference file the options name: --prefs FILE, else the default place
/// (ROLLSTACK_PREFS, XDG_DATA_HOME, ~/.local/share).
std::string StorePathOf(const AppOptions& options);

/// True when this run keeps its progress and events in memory and writes nothing beside the
/// preferences: a look at a level (--level N) without --prefs.
bool KeepsProgressInMemory(const AppOptions& options);

/// Refuses, with kExitUsage and a message naming both files, an output of the run (--journal,
/// --record, --screenshot) that is the preference store the run uses or the player's own, one of
/// their SQLite journal files or event files, the input script or another output. Nothing when
/// the files are fine.
std::optional<int> CheckGameFiles(const AppOptions& options, std::ostream& err);

}  // namespace rs
