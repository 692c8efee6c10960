#pragma once
// The level kit's commands: `rollstack bot ...` plays a level headless through the pointer and
// prints one JSON line; `rollstack levels check|stats` proves and measures every level.

#include <optional>

namespace rs {

/// Runs the command when argv names one ("bot", "levels") and returns its exit status; nothing
/// when argv is a game run.
std::optional<int> RunKitCommand(int argc, const char* const* argv);

}  // namespace rs
