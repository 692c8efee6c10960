#pragma once
#include "platform/shell/AppOptions.h"

#include <optional>
#include <ostream>

namespace rs {

/// Exit status for a bad option or value.
inline constexpr int kExitUsage = 2;

/// Parses `rollstack [--headless] [--frames N | --seconds S] [--seed N] [--prefs FILE]
/// [--data DIR] [--window WxH] [--fullscreen] [--screenshot FILE] [--demo NAME]
/// [--log-level L] [--help] [--version]` into `options`. The content folder is --data, else
/// $ROLLSTACK_CONTENT, else what `options.dataDir` held. Returns nothing when the run should go
/// on; otherwise the exit status: 0 after --help or --version (printed on `out`), kExitUsage
/// after a bad option or value (a one-line error and the usage on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace rs
