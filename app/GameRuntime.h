#pragma once
// Everything the game needs around the engine for one run: the preference store, the journal,
// the SDKs, the tween and physics systems, input scripts and the content library. It hooks into
// the shell's App and takes things down in the order they depend on each other.

#include "platform/scene/Object.h"
#include "platform/shell/AppOptions.h"

#include <memory>
#include <ostream>
#include <string>

namespace rs {

class App;
class ContentLibrary;
class DesktopSdks;
class Engine;
class GameManager;
class InputScript;
class LevelBot;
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
  /// Has `bot` play through the pointer (`rollstack bot`); it must outlive the run.
  void UseBot(LevelBot* bot) { bot_ = bot; }

  /// After App::Run returned 0: kExitFailure with a message on `err` when the journal or the
  /// input recording was cut short (whoever reads it relies on it) or a level could not be built,
  /// else 0.
  int FinalStatus(std::ostream& err);

 private:
  bool Start(App& app, Engine& engine, std::string& error);
  bool BuildScene(Engine& engine, std::string& error);
  void Stop(Engine& engine);
  /// "the journal FILE" or "the recording FILE" once a write to it failed; empty while all is well.
  std::string CutShortOutput() const;

  class CutShortWatch;

  AppOptions options_;
  std::unique_ptr<PreferenceStore> store_;
  std::unique_ptr<Journal> journal_;
  std::unique_ptr<DesktopSdks> sdks_;
  std::unique_ptr<TweenSystem> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<InputScript> inputScript_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<CutShortWatch> watch_;
  LevelBot* bot_ = nullptr;
  Ref<GameManager> game_;
  /// The first level the game could not build (read from the game at the end of each frame).
  std::string levelFault_;
};

}  // namespace rs
