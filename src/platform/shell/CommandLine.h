#pragma once
#include "platform/shell/AppOptions.h"

#include <optional>
#include <ostream>

namespace rs {

/// Exit status for a bad option or value.
inline constexpr int kExitUsage = 2;

/// Parses the whole command line (the game's options, or a subcommand such as `prefs list` with
/// options on either side of it) into `options`, touching no file but to look at it. The content
/// folder is --data, else $ROLLSTACK_CONTENT, else what `options.dataDir` held. Refused with
/// kExitUsage: a bad or out-of-range value (numbers must be finite), an empty file name, an output
/// file that cannot be written (a missing folder, a folder), and an option that has no meaning for
/// the chosen run (a demo or a subcommand would ignore it). Returns nothing when the run should
/// go on; otherwise the exit status: 0 after --help or --version (printed on `out`), kExitUsage
/// after a fault (a one-line error and the usage on `err`).
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace rs
