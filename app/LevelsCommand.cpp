// `rollstack levels check [--seeds K] [--jobs J] [--data DIR]` and `rollstack levels stats`.

#include "game/GameBootstrap.h"
#include "kit/LevelSurvey.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentFolder.h"
#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/shell/CommandLine.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rs {

// Defined in CampaignCommand.cpp; the two declarations have to be kept alike by hand.
int RunCampaign(const ContentLibrary& library, int count, int seed, std::string prefs, const std::string& journal,
                const std::string& self, const std::string& dataDir);

namespace {

constexpr const char* kLevelsUsage =
    "usage: rollstack levels check [--seeds K] [--jobs J] [--share I/N] [--data DIR]\n"
    "       rollstack levels stats [--data DIR]\n"
    "       rollstack levels campaign [--count N] [--seed S] [--prefs FILE] [--journal FILE] [--data DIR]\n"
    "check: loads and checks every level, has the bot play each with seeds 1..K (default 5) and a\n"
    "player who never steers play it once, in J processes at a time (default: the core count), and\n"
    "prints a table; exits 1 when a level cannot be loaded, the bot loses it with any seed, or,\n"
    "from level 3 on, the player who never steers wins it.\n"
    "--share I/N checks only every N-th level of the lists, starting at the I-th (1-based), so that\n"
    "N checks side by side cover them all.\n"
    "stats: per level, its parts, length, features and expected duration.\n"
    "campaign: the bot plays user-facing levels 1..N (default 90) in order with one preference\n"
    "store, as a player who comes back for the next level, and each level's environment, sky and\n"
    "track material are compared with what the cycle settings of the main scene give; --journal\n"
    "keeps the journal of every run, one after another. Exits 1 when a level is lost or looks wrong.\n";

constexpr int kFirstLevelThatNeedsSteering = 3;

// One bot process to start and what came of it. `level` is an index into the list of levels being
// checked, not a level number. `won` and `seconds` mean something only when `ran` is true;
// otherwise `output` holds the reason.
struct Run {
  size_t level = 0;
  int seed = 0;
  bool steer = true;
  bool ran = false;
  bool won = false;
  double seconds = 0.0;
  std::string output;  // what the process said when it did not give a result
};

Run MakeRun(size_t level, int seed, bool steer) {
  Run run;
  run.level = level;
  run.seed = seed;
  run.steer = steer;
  return run;
}

// The child processes should be this very binary, also when the shell found it through PATH and
// argv0 is a bare name. The /proc link gives its full path; argv0 is the fallback when the link
// cannot be read.
std::string SelfPath(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Plays one level in a child process and fills in `run`. Called from several threads at once, so
// it touches no shared state besides the Run it was given.
void Play(const std::string& self, const std::string& dataDir, const LevelFile& level, Run& run) {
  const std::string command = Quoted(self) + " bot " + (level.bonus ? "--bonus " : "--level ") +
                              std::to_string(level.number) + " --seed " + std::to_string(run.seed) +
                              (run.steer ? "" : " --no-steer") + " --data " + Quoted(dataDir) + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    run.output = "cannot start " + command;
    return;
  }
  std::string text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  size_t at = text.find("{\"level\"");
  if (at == std::string::npos) {
    // Keeps the start of the text, where Check takes the first line for its report; the limit
    // stops a chatty run from being stored whole.
    run.output = text.substr(0, 600);
    return;
  }
  const nlohmann::json line = nlohmann::json::parse(text.substr(at, text.find('\n', at) - at), nullptr, false);
  if (line.is_discarded()) {
    run.output = text.substr(0, 600);
    return;
  }
  // Set only once the line has parsed, so every earlier return leaves the run marked as one
  // without a result.
  run.ran = true;
  run.won = line.value("result", "") == "won";
  run.seconds = line.value("seconds", 0.0);
}

// Shares the runs out among `jobs` threads, each waiting on one child process at a time. `runs`
// must already have its final size, as the threads write into its elements in place.
void PlayAll(const std::string& self, const std::string& dataDir, const std::vector<LevelFile>& levels,
             std::vector<Run>& runs, int jobs) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j) {
    workers.emplace_back([&] {
      // Each fetch of `next` gives a different index, so no two threads get the same run and no
      // lock is needed. With 3 runs and 2 threads the indexes 0, 1 and 2 are handed out once each,
      // then both threads draw 3 or more and stop.
      for (size_t i = next++; i < runs.size(); i = next++) Play(self, dataDir, levels[runs[i].level], runs[i]);
    });
  }
  // The threads use `next` and the parameters by reference, so they have to end before this
  // function returns.
  for (std::thread& w : workers) w.join();
}

// Reads a whole number within lo..hi, both included, and leaves `out` alone on refusal, so
// defaults survive. The range is checked on the long, before the cast to int could cut anything
// off.
bool ReadCount(const std::string& flag, const std::string& text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < lo || v > hi) {
    std::cerr << "rollstack levels: " << flag << " expects a whole number from " << lo << " to " << hi << "\n"
              << kLevelsUsage;
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// "I/N": the I-th of N shares.
bool ReadShare(const std::string& text, int& index, int& count) {
  const size_t slash = text.find('/');
  // The count is read first because it is the upper limit for the index: 2/2 passes, 3/2 is
  // refused.
  if (slash == std::string::npos || !ReadCount("--share's count", text.substr(slash + 1), 1, 100, count) ||
      !ReadCount("--share's index", text.substr(0, slash), 1, count, index)) {
    // ReadCount has already printed its own message for a bad number, so only the missing slash is
    // reported here.
    if (slash == std::string::npos) std::cerr << "rollstack levels: --share expects I/N, e.g. 1/2\n" << kLevelsUsage;
    return false;
  }
  return true;
}

// Needed because this command runs no App; in a game run GameRuntime::Start makes the physics and
// game calls.
void Register() {
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  RegisterGameComponents();
}

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// Measures the levels in this process without playing them. Problems found on the way are printed
// under the level's row and turn the status to 1, but the table goes on to the end.
int Stats(ContentLibrary& library, const std::vector<LevelFile>& levels) {
  std::printf("%-5s %-26s %5s %7s %8s  %s\n", "level", "file", "parts", "length", "expected", "features");
  int status = 0;
  for (const LevelFile& level : levels) {
    LevelFigures figures;
    std::vector<std::string> problems;
    LevelSurvey::Check(library, level, figures, problems);
    std::string features;
    for (const auto& [type, count] : figures.features) {
      // Renamed because the number counts rows, while the single coins are added further down: "2
      // coin rows; 40 coins".
      const std::string name = type == "coins" ? "coin rows" : type;
      features += (features.empty() ? "" : ", ") + std::to_string(count) + " " + name;
    }
    // Formatted, not concatenated: GCC 12 misjudges the inline concatenation in Release.
    char tail[64];
    if (figures.coins > 0) {
      std::snprintf(tail, sizeof tail, "; %d coins", figures.coins);
      features += tail;
    }
    if (figures.pickups > 0) {
      std::snprintf(tail, sizeof tail, "; %d items on offer", figures.pickups);
      features += tail;
    }
    std::printf("%-5s %-26s %5d %7.1f %7.0fs  %s\n", level.Label().c_str(), level.file.c_str(), figures.parts,
                static_cast<double>(figures.length), static_cast<double>(figures.expectedSeconds),
                features.empty() ? "-" : features.c_str());
    for (const std::string& p : problems) std::printf("      ! %s\n", p.c_str());
    if (!problems.empty()) status = 1;
  }
  return status;
}

// Surveys every level here, then has it played by child processes, and joins both into one table.
// `figures` and `problems` run parallel to `levels`, and each Run points back by index. The whole
// list of runs is built before any starts, and printing waits for the last one, so the rows keep
// the order of the levels.
int Check(ContentLibrary& library, const std::vector<LevelFile>& levels, int seeds, int jobs, const std::string& self,
          const std::string& dataDir) {
  std::vector<LevelFigures> figures(levels.size());
  std::vector<std::vector<std::string>> problems(levels.size());
  std::vector<Run> runs;
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelSurvey::Check(library, levels[i], figures[i], problems[i]);
    for (int s = 1; s <= seeds; ++s) runs.push_back(MakeRun(i, s, true));
    // One more run per level without steering, always with seed 1: with 5 seeds, 10 levels make 60
    // runs.
    runs.push_back(MakeRun(i, 1, false));
  }
  PlayAll(self, dataDir, levels, runs, jobs);

  std::printf("%-5s %5s %7s %5s %7s %9s %13s %9s\n", "level", "parts", "length", "coins", "pickups", "bot wins",
              "bot seconds", "no steer");
  int status = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    int wins = 0;
    // Starting values that any real time replaces. `hi` is still 0 when no steered run gave a
    // result, and the column then shows a dash.
    double lo = 1e9;
    double hi = 0.0;
    std::string noSteer = "-";
    for (const Run& r : runs) {
      if (r.level != i) continue;
      if (!r.ran) {
        // The first line says it (a scene that does not load fails every run the same way).
        const std::string said = r.output.substr(0, r.output.find('\n'));
        const std::string line = "the run gave no result: " + said;
        // The same message from several runs is listed once; with 5 seeds a broken level would
        // otherwise fill six lines.
        if (std::find(problems[i].begin(), problems[i].end(), line) == problems[i].end()) problems[i].push_back(line);
        continue;
      }
      if (!r.steer) {
        noSteer = r.won ? "won" : "lost";
        // From level 3 on a level asks for steering: the first two teach it.
        if (r.won && !levels[i].bonus && levels[i].number >= kFirstLevelThatNeedsSteering) {
          problems[i].push_back("a player who never steers wins it");
        }
        continue;
      }
      if (r.won) ++wins;
      if (!r.won) problems[i].push_back("the bot lost it with seed " + std::to_string(r.seed));
      // Lost runs count for the range too, so it tells how long the bot played, not how long a win
      // takes.
      lo = std::min(lo, r.seconds);
      hi = std::max(hi, r.seconds);
    }
    // Times of 31.24 and 35.91 give "31.2-35.9"; a single seed gives the same number twice.
    const std::string secs = hi > 0.0 ? Fixed(lo, 1) + "-" + Fixed(hi, 1) : "-";
    // Wins are set against the seeds asked for, so a run without a result lowers the score like a
    // loss: 4/5.
    std::printf("%-5s %5d %7.1f %5d %7d %6d/%-2d %13s %9s\n", levels[i].Label().c_str(), figures[i].parts,
                static_cast<double>(figures[i].length), figures[i].coins, figures[i].pickups, wins, seeds,
                secs.c_str(), noSteer.c_str());
    for (const std::string& p : problems[i]) std::printf("      ! %s\n", p.c_str());
    if (!problems[i].empty()) status = 1;
  }
  std::printf(status == 0 ? "every level loads and the bot wins each with every seed\n"
                          : "some levels need work (see the lines marked !)\n");
  return status;
}

}  // namespace

int RunLevelsCommand(const std::vector<std::string>& args, const char* argv0) {
  if (args.empty() || (args[0] != "check" && args[0] != "stats" && args[0] != "campaign")) {
    std::cerr << (args.empty() || args[0] == "--help" ? "" : "rollstack levels: unknown command\n") << kLevelsUsage;
    // Asking for help is a success, while giving no subcommand at all is a usage error, though
    // both print the same text.
    return args.empty() || args[0] != "--help" ? kExitUsage : 0;
  }
  int seeds = 5;
  int count = 90;
  int seed = 1;
  std::string prefs;
  std::string journal;
  int shareIndex = 1;
  int shareCount = 1;
  // hardware_concurrency may return 0 when the count is unknown, and with no worker nothing would
  // be played.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const char* fromEnvironment = std::getenv("ROLLSTACK_CONTENT");
  // The built-in folder is the last choice: the environment variable goes before it, and --data
  // below replaces either.
  std::string dataDir = fromEnvironment != nullptr ? fromEnvironment : ROLLSTACK_DEFAULT_CONTENT;
  for (size_t i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    // Options belong to their subcommand, so `stats --seeds 3` ends as an unknown option, and so
    // does an option whose value is missing.
    if (args[i] == "--seeds" && hasValue && args[0] == "check") {
      if (!ReadCount("--seeds", args[++i], 1, 100, seeds)) return kExitUsage;
    } else if (args[i] == "--jobs" && hasValue && args[0] == "check") {
      if (!ReadCount("--jobs", args[++i], 1, 256, jobs)) return kExitUsage;
    } else if (args[i] == "--share" && hasValue && args[0] == "check") {
      if (!ReadShare(args[++i], shareIndex, shareCount)) return kExitUsage;
    } else if (args[i] == "--count" && hasValue && args[0] == "campaign") {
      if (!ReadCount("--count", args[++i], 1, 100000, count)) return kExitUsage;
    } else if (args[i] == "--seed" && hasValue && args[0] == "campaign") {
      if (!ReadCount("--seed", args[++i], 0, 1000000, seed)) return kExitUsage;
    } else if (args[i] == "--prefs" && hasValue && args[0] == "campaign") {
      prefs = args[++i];
    } else if (args[i] == "--journal" && hasValue && args[0] == "campaign") {
      journal = args[++i];
    } else if (args[i] == "--data" && hasValue) {
      dataDir = args[++i];
    } else {
      std::cerr << "rollstack levels: unknown option " << args[i] << "\n" << kLevelsUsage;
      return kExitUsage;
    }
  }
  log::Init("error");
  ContentFolder::Set(dataDir);
  Register();
  ContentLibrary library(dataDir);
  ContentLibrary::SetCurrent(&library);
  std::vector<LevelFile> levels;
  std::string error;
  if (!LevelSurvey::ReadLevelList(library, levels, error)) {
    std::cerr << "rollstack levels: " << error << "\n";
    return 1;
  }
  std::vector<LevelFile> share;
  // Steps through the list by the share count. With five levels, 1/2 takes the indexes 0, 2 and 4,
  // and 2/2 takes 1 and 3. The default 1/1 keeps the whole list, and an index beyond a short list
  // gives an empty share.
  for (size_t i = static_cast<size_t>(shareIndex - 1); i < levels.size(); i += static_cast<size_t>(shareCount)) {
    share.push_back(levels[i]);
  }
  levels.swap(share);
  int status = 0;
  if (args[0] == "stats") {
    status = Stats(library, levels);
  } else if (args[0] == "campaign") {
    // Goes by the count and the scene settings, not by `levels`; a level list that cannot be read
    // has still ended the command before this.
    status = RunCampaign(library, count, seed, prefs, journal, SelfPath(argv0), dataDir);
  } else {
    status = Check(library, levels, seeds, jobs, SelfPath(argv0), dataDir);
  }
  ContentLibrary::SetCurrent(nullptr);
  return status;
}

}  // namespace rs
