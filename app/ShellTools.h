#pragma once
// The subcommands of `rollstack` that are tools rather than runs of the game.

#include "platform/shell/AppOptions.h"

#include <ostream>

namespace rs {

/// Runs the subcommand `options.command` names (`prefs ...`, `events`) on the preference store
/// the options choose and returns its exit status.
int RunShellTool(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rs
