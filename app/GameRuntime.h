#pragma once
// Everything the game needs around the engine for one run: the preference store, the journal,
// the SDKs, the tween and physics systems, input scripts and the content library. It hooks into
// the shell's App and takes things down in the order they depend on each other.

#include "platform/shell/AppOptions.h"

#include <memory>
#include <optional>
#include <string>

namespace rs {

class App;
class ContentLibrary;
class DesktopSdks;
class Engine;
class InputScript;
class Journal;
class PhysicsWorld;
class PreferenceStore;
class TweenSystem;

class GameRuntime {
 public:
  explicit GameRuntime(const AppOptions& options);
  ~GameRuntime();

  /// Sets the hooks of `app` (start, scene, stop) to run the game.
  void Attach(App& app);

 private:
  bool Start(App& app, Engine& engine, std::string& error);
  bool BuildScene(Engine& engine, std::string& error);
  void Stop(Engine& engine);

  AppOptions options_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<Journal> journal_;
  std::unique_ptr<DesktopSdks> sdks_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<InputScript> inputScript_;
  std::unique_ptr<ContentLibrary> content_;
};

/// `rollstack prefs ...` and `rollstack events`: runs the tool when argv names one and returns
/// its exit status; nothing when argv is a game run.
std::optional<int> RunShellTool(int argc, const char* const* argv);

}  // namespace rs
