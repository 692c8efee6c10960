#pragma once
// `rollstack soak --levels N [--seed S] [--jobs J]`: the game under stress. The levels are shared
// among J jobs; each job carries one preference file through its share, every level played by
// the bot in a child process with random input mixed in (see SoakJob). Prints the figures; a
// non-zero exit on any crash, failed or hung run, time scale left at 0 or lost progress.

#include <optional>

namespace rs {

/// Runs the soak when argv[1] is "soak" and returns its exit status; nothing otherwise.
std::optional<int> RunSoakCommand(int argc, const char* const* argv);

}  // namespace rs
