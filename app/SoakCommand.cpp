/*
 * Spreads a number of bot-played levels over worker threads and turns their shared tally into one
 * exit status. RunSoakCommand reads the flags, makes a temporary folder with a subfolder per job,
 * and runs one SoakJob per thread. The jobs add to a single tally under its lock. After the last
 * join the report is printed, and the tally decides whether the folder is deleted or kept.
 */
#include "SoakCommand.h"

#include "SoakJob.h"
#include "platform/shell/App.h"
#include "platform/shell/CommandLine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace rs {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: rollstack soak --levels N [--seed S] [--jobs J]\n"
    "Plays N levels headless through the bot, J at a time (default: the core count), each job\n"
    "carrying one preference file across its levels, with random input mixed in and random seeds,\n"
    "--ads fault modes and video answers; past a won level each run goes on through the result\n"
    "screens, answers a bonus level offer at random and plays an accepted bonus level. Prints levels,\n"
    "wins, losses, bonus levels, crashes, runs that left the time scale at 0 or stuck on a result\n"
    "screen and preferences that went backwards; exits 1 on any of those faults.\n";

// Accepts text only if all of it is a decimal number from lo to hi, both included. On failure it
// prints the reason and the usage, and out may already hold the rejected value.
bool ReadNumber(const std::string& flag, const char* text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text, &end, 10);
  // strtoll stops quietly at the first odd character, so "12x" is caught by *end. Empty text needs
  // its own test because end then also points at the terminator. errno catches overflow, where the
  // result is merely clamped.
  if (*text == '\0' || *end != '\0' || errno != 0 || out < lo || out > hi) {
    std::cerr << "rollstack soak: " << flag << " expects a whole number from " << lo << " to " << hi << ", got \""
              << text << "\"\n"
              << kUsage;
    return false;
  }
  return true;
}

// An empty result means the options are complete and the soak can start; a value is the exit
// status to end with, 0 after --help. Parsing begins at index 2, past the program name and "soak".
std::optional<int> ParseSoak(int argc, const char* const* argv, SoakOptions& options) {
  bool levelsGiven = false;
  // The remainder keeps a clock-made seed below 2^62, inside the range --seed accepts, so the seed
  // in the report can be passed back in.
  options.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % (1ULL << 62);
  // hardware_concurrency may return 0 when the count is unknown; the soak still needs one job.
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // A known flag in last place has no value to read and is refused here too, which keeps the ++i
    // below inside argv.
    if ((flag != "--levels" && flag != "--seed" && flag != "--jobs") || i + 1 >= argc) {
      std::cerr << "rollstack soak: unexpected \"" << flag << "\"\n" << kUsage;
      return kExitUsage;
    }
    long long value = 0;
    const char* text = argv[++i];
    if (flag == "--levels") {
      if (!ReadNumber(flag, text, 1, 100'000'000, value)) return kExitUsage;
      options.levels = value;
      levelsGiven = true;
    } else if (flag == "--seed") {
      if (!ReadNumber(flag, text, 0, 1LL << 62, value)) return kExitUsage;
      options.seed = static_cast<uint64_t>(value);
    } else {
      if (!ReadNumber(flag, text, 1, 256, value)) return kExitUsage;
      options.jobs = static_cast<int>(value);
    }
  }
  if (!levelsGiven) {
    std::cerr << "rollstack soak: say how many levels: --levels N\n" << kUsage;
    return kExitUsage;
  }
  return std::nullopt;
}

// The children are started by path, without a PATH search, so a bare argv[0] might not be found.
// The /proc link names the running binary itself; argv[0] is only the fallback.
std::string SelfPath(const char* argv0) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

// Reads the tally without taking its lock, so every worker must have been joined first.
void Report(SoakTally& tally, const SoakOptions& options, int jobs, double seconds) {
  std::cout << "soak: " << tally.played << " levels in " << jobs << " jobs (seed " << options.seed << ", "
            << static_cast<long long>(seconds) << " s): " << tally.won << " won, " << tally.lost << " lost; "
            << tally.bonus << " bonus levels played (" << tally.bonusWon << " won), " << tally.offers
            << " bonus offers answered (" << tally.declined << " declined); " << tally.crashes << " crashes, "
            << tally.failures << " failed runs, " << tally.hung << " hung, " << tally.frozen
            << " left the time scale at 0, " << tally.stuck << " stuck after a win, " << tally.backwards
            << " preferences went backwards; " << tally.buttonTaps << " random button taps, " << tally.purchases
            << " skins bought\n";
  for (const std::string& problem : tally.problems) std::cout << "  " << problem << "\n";
}

}  // namespace

std::optional<int> RunSoakCommand(int argc, const char* const* argv) {
  if (argc < 2 || std::strcmp(argv[1], "soak") != 0) return std::nullopt;
  SoakOptions options;
  if (auto status = ParseSoak(argc, argv, options)) return *status;

  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec) / ("rollstack-soak-" + std::to_string(getpid()));
  fs::create_directories(folder, ec);
  if (ec) {
    std::cerr << "rollstack soak: cannot make the folder " << folder << ": " << ec.message() << "\n";
    return kExitFailure;
  }
  const std::string self = SelfPath(argv[0]);
  // No more jobs than levels, so each job gets at least one. Both numbers are at least 1 after
  // parsing, which also keeps the division below from dividing by zero.
  const int jobs = static_cast<int>(std::min<long long>(options.jobs, options.levels));
  SoakTally tally;
  std::vector<std::thread> workers;
  const auto started = std::chrono::steady_clock::now();
  for (int j = 0; j < jobs; ++j) {
    // The first jobs take the remainder, one level each: 10 levels in 4 jobs become 3, 3, 2 and 2.
    const long long share = options.levels / jobs + (j < options.levels % jobs ? 1 : 0);
    const fs::path own = folder / ("job-" + std::to_string(j));
    fs::create_directories(own, ec);
    // j, share and own change or end with each pass of the loop, so the thread needs copies. self,
    // options and tally are used by reference and must outlive the joins below.
    workers.emplace_back([&, j, share, own] { SoakJob(j, self, own.string(), options, share, tally).Run(); });
  }
  for (std::thread& w : workers) w.join();
  Report(tally, options, jobs, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  // The files of a clean soak go; those of a failed one stay for a look.
  if (tally.Clean()) {
    fs::remove_all(folder, ec);
    return 0;
  }
  std::cout << "  preference files kept in " << folder.string() << "\n";
  return kExitFailure;
}

}  // namespace rs
