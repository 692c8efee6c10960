#pragma once
#include "platform/shell/AppOptions.h"

#include <functional>
#include <ostream>
#include <string>

namespace rs {

class Engine;
class InputSystem;

/// Exit status of a run that failed after the command line was accepted.
inline constexpr int kExitFailure = 1;

/// One run of the game or a demo: sets up logging and the random seed, then either a window
/// with its GL context, renderer, interface, input and audio device, or (headless) the same
/// engine with no window, GL or audio device on the simulated clock; builds the scene; runs frames
/// until the frame or time limit, Escape, the window closing or Engine::RequestQuit(); and takes
/// everything down in order when it returns.
class App {
 public:
  /// Runs with the engine's systems in place, before the scene is built (open stores, SDKs).
  /// False and `error` stop the run.
  using StartHook = std::function<bool(Engine& engine, std::string& error)>;
  /// Builds the scene; when empty the demo of the options (or the default demo) is built.
  using SceneBuilder = std::function<bool(Engine& engine, std::string& error)>;
  /// Runs after the last frame, while everything is still alive.
  using StopHook = std::function<void(Engine& engine)>;

  explicit App(AppOptions options);

  StartHook onStart;
  SceneBuilder buildScene;
  StopHook onStop;

  /// Runs to the end; 0 on success, kExitFailure with a message on `err` (saying what to do) on
  /// any failure.
  int Run(std::ostream& err);

  const AppOptions& Options() const { return options_; }
  /// The live input system while Run() is running (for input scripts), else nullptr.
  InputSystem* ActiveInput() const { return input_; }

 private:
  int RunHeadless(std::ostream& err);
  int RunWindowed(std::ostream& err);
  bool Start(Engine& engine, std::string& error);
  /// True when the frame or time limit is reached.
  bool LimitReached(int framesRun, double secondsRun) const;

  AppOptions options_;
  InputSystem* input_ = nullptr;
};

}  // namespace rs
