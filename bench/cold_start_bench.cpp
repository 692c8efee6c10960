// Cold start as a player meets it: the whole `rollstack --headless --frames 1 --level 1` process,
// from spawn to exit, on a preference store that exists already and on a fresh one (the first
// run of a new install, which creates the store and its event file). Reported per run: wall
// milliseconds (goal under 100) and the CPU milliseconds of the process, user and system, from
// its resource usage. The bare process start (`rollstack --version`: the dynamic loader and
// static set-up) is measured beside it, so a noisy machine still shows what the game adds; and
// a first frame that builds level 1 too (`--publisher-delay 0`: the publisher is ready at once,
// where it otherwise takes half a second).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// The game binary: $ROLLSTACK_BIN, else the one built beside this benchmark's folder.
fs::path Program() {
  if (const char* bin = std::getenv("ROLLSTACK_BIN"); bin != nullptr && *bin != '\0') return bin;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rollstack";
}

struct RunCost {
  bool ok = false;
  double wallMs = 0.0;
  double cpuMs = 0.0;
};

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

/// Runs the game with `args`, its output thrown away, and measures the whole process.
RunCost Run(const std::vector<std::string>& args) {
  const std::string program = Program().string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  RunCost cost;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return cost;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return cost;
  cost.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  cost.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return cost;
}

/// A folder of this run's own for preference stores, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "rs-cold-start-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
};

std::vector<std::string> FirstFrame(const std::string& prefs) {
  return {"--headless", "--frames", "1", "--level", "1", "--log-level", "warn", "--prefs", prefs,
          "--data", ROLLSTACK_BENCH_CONTENT};
}

// Times each run by hand (wall clock of the child) and reports its CPU beside it.
template <class ArgsOf>
void Measure(benchmark::State& state, ArgsOf argsOf) {
  if (!fs::exists(Program())) {
    state.SkipWithError("build the rollstack target first (or set ROLLSTACK_BIN)");
    return;
  }
  Scratch scratch;
  double wall = 0.0;
  double cpu = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const RunCost cost = Run(argsOf(scratch.Dir(), runs));
    if (!cost.ok) {
      state.SkipWithError("the run failed (try it by hand)");
      return;
    }
    state.SetIterationTime(cost.wallMs / 1e3);
    wall += cost.wallMs;
    cpu += cost.cpuMs;
    ++runs;
  }
  state.counters["wall_ms"] = wall / runs;
  state.counters["cpu_ms"] = cpu / runs;
}

void BM_ProcessStart(benchmark::State& state) {
  Measure(state, [](const std::string&, int) { return std::vector<std::string>{"--version"}; });
}

void BM_FirstFrameExistingStore(benchmark::State& state) {
  Scratch warm;
  const std::string prefs = warm.Dir() + "/prefs.sqlite";
  if (!Run(FirstFrame(prefs)).ok) {
    state.SkipWithError("the first run failed (try it by hand)");
    return;
  }
  Measure(state, [&](const std::string&, int) { return FirstFrame(prefs); });
}

void BM_FirstFrameFreshStore(benchmark::State& state) {
  Measure(state, [](const std::string& dir, int run) {
    return FirstFrame(dir + "/fresh" + std::to_string(run) + ".sqlite");
  });
}

void BM_FirstFrameWithLevel(benchmark::State& state) {
  Scratch warm;
  const std::string prefs = warm.Dir() + "/prefs.sqlite";
  std::vector<std::string> args = FirstFrame(prefs);
  args.insert(args.end(), {"--publisher-delay", "0"});
  if (!Run(args).ok) {
    state.SkipWithError("the first run failed (try it by hand)");
    return;
  }
  Measure(state, [&](const std::string&, int) { return args; });
}

BENCHMARK(BM_ProcessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameExistingStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameFreshStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstFrameWithLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
