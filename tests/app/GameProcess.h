#pragma once
// Runs the rollstack binary of this build as a player would, with an environment the test sets
// in full (so the player's own files are never in reach), and waits for it with a deadline.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace rs::test {

struct GameExit {
  /// The exit status; -1 when the run was killed at the deadline or by a signal.
  int status = -1;
  /// What it printed on stdout and stderr, interleaved.
  std::string output;
  double seconds = 0.0;
};

/// The game binary: $ROLLSTACK_BIN, else the one built next to this test's folder.
inline std::filesystem::path RollstackProgram() {
  if (const char* bin = std::getenv("ROLLSTACK_BIN"); bin != nullptr && *bin != '\0') return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rollstack";
}

/// Runs the game with `args` and exactly the variables in `env` (PATH and the sanitizer options
/// are passed on), killing it after `deadlineSeconds`.
inline GameExit RunGame(const std::vector<std::string>& args, std::vector<std::string> env,
                        double deadlineSeconds = 60.0) {
  for (const char* keep : {"PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ROLLSTACK_CONTENT"}) {
    if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
  }
  const std::string program = RollstackProgram().string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  GameExit result;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    result.output = "cannot start " + program;
    return result;
  }
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // Read until the child closes its end, or the deadline passes.
  for (;;) {
    const double left = deadlineSeconds - elapsed();
    if (left <= 0.0) {
      kill(child, SIGKILL);
      break;
    }
    pollfd fd{pipeFds[0], POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left * 1000.0) + 1) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.seconds = elapsed();
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace rs::test
