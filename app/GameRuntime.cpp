#include "GameRuntime.h"

#include "GameFiles.h"

#include "game/GameBootstrap.h"
#include "game/GameManager.h"
#include "kit/LevelBot.h"
#include "level/LevelJump.h"
#include "platform/core/Log.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/AdsMode.h"
#include "platform/sdk/DesktopSdks.h"
#include "platform/sdk/Journal.h"
#include "platform/sdk/SdkOptions.h"
#include "platform/shell/App.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/tween/TweenSystem.h"


namespace rs {

namespace {
constexpr const char* kMainScene = "scenes/main.json";
}  // namespace

// Ends the run at the end of the frame in which its journal or recording was cut short (a full
// disk): a bot or CI reads that file, so playing on would only make a run that has to fail longer.
// A level that cannot be built ends it too, as a broken level file stops the start-up.
class GameRuntime::CutShortWatch final : public EngineSystem {
 public:
  explicit CutShortWatch(GameRuntime& runtime) : runtime_(runtime) {}
  void EndFrame(Engine& engine) override {
    if (runtime_.levelFault_.empty() && runtime_.game_) runtime_.levelFault_ = runtime_.game_->LevelFault();
    if (!runtime_.CutShortOutput().empty() || !runtime_.levelFault_.empty()) engine.RequestQuit();
  }

 private:
  GameRuntime& runtime_;
};

GameRuntime::GameRuntime(const AppOptions& options) : options_(options) {}

GameRuntime::~GameRuntime() {
  // The engine and its scene are gone by now; what the scene's components used goes last.
  watch_.reset();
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
  const bool inMemory = KeepsProgressInMemory(options_);
  if (inMemory) {
    // Jumping to a level for a look must not touch the player's own files: neither progress nor
    // events are written beside them.
    store_ = PreferenceStore::OpenInMemory();
    log::info("--level {}: progress and events are kept in memory for this run (give --prefs FILE to keep them)",
              *options_.level);
  } else {
    // A file found corrupt is moved aside with a warning from the store itself.
    store_ = PreferenceStore::Open(StorePathOf(options_), error);
  }
  if (store_ == nullptr) return false;
  Prefs::Install(store_.get());
  log::info("preferences: {}", store_->Path());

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
  if (!options_.videos.empty() && !ParseAdViewer(options_.videos, sdk.adViewer, error)) return false;
  if (!inMemory) sdk.analyticsDbPath = EventsPathBeside(store_->Path());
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
  if (bot_ != nullptr) {
    // The bot's pointer events go through a script of their own, in the slot a replay takes.
    if (app.ActiveInput() == nullptr || inputScript_ != nullptr) {
      error = app.ActiveInput() == nullptr ? "the bot needs the shell's input system"
                                           : "the bot gives the input itself: drop --input and --record";
      return false;
    }
    if (!bot_->Attach(engine, *app.ActiveInput(), error)) return false;
  }
  watch_ = std::make_unique<CutShortWatch>(*this);
  engine.AddSystem(watch_.get());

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
  SceneObject* hub = engine.GetScene().Find("GameManager");
  GameManager* manager = hub != nullptr ? hub->GetComponent<GameManager>() : nullptr;
  game_ = manager;
  if (options_.level) {
    if (manager == nullptr || !LevelJump::Apply(*manager, *options_.level, error)) {
      error = "--level " + std::to_string(*options_.level) + ": " + (manager == nullptr ? "no GameManager" : error);
      return false;
    }
  }
  if (bot_ != nullptr && !bot_->OnSceneBuilt(engine.GetScene(), *content_, error)) return false;
  return true;
}

void GameRuntime::Stop(Engine& engine) {
  if (watch_ != nullptr) engine.RemoveSystem(watch_.get());
  if (inputScript_ != nullptr) engine.RemoveSystem(inputScript_.get());
  if (bot_ != nullptr) bot_->Detach(engine);
  // The SDKs must go while the engine they are registered with still exists.
  sdks_.reset();
}

std::string GameRuntime::CutShortOutput() const {
  if (journal_ != nullptr && journal_->WriteFailed()) return "the journal " + journal_->Path();
  if (inputScript_ != nullptr && inputScript_->RecordFailed()) return "the recording " + options_.recordScript;
  return {};
}

int GameRuntime::FinalStatus(std::ostream& err) {
  if (inputScript_ != nullptr) inputScript_->FlushRecording();
  if (!levelFault_.empty()) {
    err << "rollstack: a level could not be built: " << levelFault_
        << " (fix the content file, or point --data at a good content folder)\n";
    return kExitFailure;
  }
  const std::string cutShort = CutShortOutput();
  if (cutShort.empty()) return 0;
  err << "rollstack: " << cutShort << " was cut short (a write failed, see the log); it is incomplete\n";
  return kExitFailure;
}

}  // namespace rs
