#include "GameRuntime.h"

#include "game/GameBootstrap.h"
#include "game/GameManager.h"
#include "level/LevelJump.h"
#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/AdsMode.h"
#include "platform/sdk/DesktopSdks.h"
#include "platform/sdk/EventsTool.h"
#include "platform/sdk/Journal.h"
#include "platform/sdk/SdkOptions.h"
#include "platform/shell/App.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/store/PrefsTool.h"
#include "platform/tween/TweenSystem.h"

#include <cstring>
#include <iostream>

namespace rs {

namespace {
constexpr const char* kMainScene = "scenes/main.json";

std::string PreferencesPath(const std::string& fromCommandLine) {
  return fromCommandLine.empty() ? DefaultPreferencesPath() : fromCommandLine;
}
}  // namespace

GameRuntime::GameRuntime(const AppOptions& options) : options_(options) {}

GameRuntime::~GameRuntime() {
  // The engine and its scene are gone by now; what the scene's components used goes last.
  inputScript_.reset();
  physics_.reset();
  tweens_.reset();
  Prefs::Install(nullptr);
  if (ContentLibrary::Current() == content_.get()) ContentLibrary::SetCurrent(nullptr);
  if (Journal::Current() == journal_.get()) Journal::SetCurrent(nullptr);
}

void GameRuntime::Attach(App& app) {
  app.onStart = [this, &app](Engine& engine, std::string& error) { return Start(app, engine, error); };
  app.buildScene = [this](Engine& engine, std::string& error) { return BuildScene(engine, error); };
  app.onStop = [this](Engine& engine) { Stop(engine); };
}

bool GameRuntime::Start(App& app, Engine& engine, std::string& error) {
  const std::string prefsPath = PreferencesPath(options_.prefsPath);
  if (options_.level && options_.prefsPath.empty()) {
    // Jumping to a level for a look must not overwrite the player's own progress.
    store_ = PreferenceStore::OpenInMemory();
    log::info("--level {}: progress is kept in memory for this run (give --prefs FILE to keep it)", *options_.level);
  } else {
    store_ = PreferenceStore::Open(prefsPath, error);
  }
  if (store_ == nullptr) return false;
  if (!store_->RecoveredCorruptFile().empty()) {
    log::warn("the preference store could not be read; it was moved to {} and the game starts fresh",
              store_->RecoveredCorruptFile());
  }
  Prefs::Install(store_.get());
  log::info("preferences: {}", prefsPath);

  if (!options_.journalPath.empty()) {
    journal_ = Journal::Open(options_.journalPath, error);
    if (journal_ == nullptr) return false;
    Journal::SetCurrent(journal_.get());
    store_->SetWriteObserver([](std::string_view key, int value) { Journal::RecordPreferenceWrite(key, value); });
  }

  SdkOptions sdk;
  sdk.headless = options_.headless;
  if (options_.publisherDelay) sdk.publisher.startDelaySeconds = *options_.publisherDelay;
  if (!options_.publisherFail.empty()) sdk.publisher.failName = options_.publisherFail;
  if (!ParseAdsMode(options_.adsMode, sdk.adsMode, error)) return false;
  sdk.analyticsDbPath = EventsPathBeside(prefsPath);
  sdks_ = InstallDesktopSdks(sdk, engine);

  tweens_ = std::make_unique<TweenSystem>();
  physics_ = std::make_unique<PhysicsWorld>();
  physics_->SetDebugViewEnabled(options_.physicsDebug);
  engine.AddSystem(tweens_.get());
  engine.AddSystem(physics_.get());

  if (!options_.inputScript.empty() || !options_.recordScript.empty()) {
    InputSystem* input = app.ActiveInput();
    if (input == nullptr) {
      error = "input scripts need the shell's input system";
      return false;
    }
    inputScript_ = options_.inputScript.empty() ? InputScript::OpenRecord(options_.recordScript, error)
                                                : InputScript::OpenReplay(options_.inputScript, *input, error);
    if (inputScript_ == nullptr) return false;
    engine.AddSystem(inputScript_.get());
  }

  RegisterPhysicsComponents();
  RegisterGameComponents();
  content_ = std::make_unique<ContentLibrary>(options_.dataDir);
  ContentLibrary::SetCurrent(content_.get());
  return true;
}

bool GameRuntime::BuildScene(Engine& engine, std::string& error) {
  if (!content_->LoadScene(kMainScene, engine.GetScene(), error)) {
    error += " (fix the content file, or point --data at a good content folder)";
    return false;
  }
  if (!ValidateSceneData(engine.GetScene(), error)) {
    error = content_->DisplayPath(kMainScene) + ": " + error;
    return false;
  }
  if (options_.level) {
    SceneObject* hub = engine.GetScene().Find("GameManager");
    GameManager* manager = hub != nullptr ? hub->GetComponent<GameManager>() : nullptr;
    if (manager == nullptr || !LevelJump::Apply(*manager, *options_.level, error)) {
      error = "--level " + std::to_string(*options_.level) + ": " + (manager == nullptr ? "no GameManager" : error);
      return false;
    }
  }
  return true;
}

void GameRuntime::Stop(Engine& engine) {
  if (inputScript_ != nullptr) engine.RemoveSystem(inputScript_.get());
  // The SDKs must go while the engine they are registered with still exists.
  sdks_.reset();
}

std::optional<int> RunShellTool(int argc, const char* const* argv) {
  // `rollstack [--prefs FILE] prefs ...` and `rollstack [--prefs FILE] events`.
  int at = 1;
  std::string prefsFlag;
  if (argc > 2 && std::strcmp(argv[1], "--prefs") == 0) {
    prefsFlag = argv[2];
    at = 3;
  }
  if (at >= argc) return std::nullopt;
  const std::string tool = argv[at];
  if (tool != "prefs" && tool != "events") return std::nullopt;
  log::Init("warn");
  const std::string path = PreferencesPath(prefsFlag);
  if (tool == "events") return RunEventsTool(EventsPathBeside(path), std::cout, std::cerr);
  std::string error;
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(path, error);
  if (store == nullptr) {
    std::cerr << "rollstack prefs: " << error << "\n";
    return 1;
  }
  std::vector<std::string> args(argv + at + 1, argv + argc);
  return RunPrefsTool(*store, args, std::cout, std::cerr);
}

}  // namespace rs
