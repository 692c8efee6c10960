/*
 * Assembles a headless game around one engine, loads a scene into it and records what the game
 * reports in a temporary journal file. The constructor publishes the fixture's store and content
 * library through global pointers, and Load does the same for the journal; the destructor clears
 * them again so the next test starts without them. Load must succeed before the GameManager can be
 * used, and Boot adds the single frame in which the publisher becomes ready.
 */
#include "support/GameFixture.h"

#include "game/GameBootstrap.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiActions.h"
#include "platform/ui/UiSystem.h"

#include <cstdlib>

namespace rs::test {

namespace {
std::string ContentRoot() {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  return root != nullptr ? root : "content";
}
}  // namespace

GameFixture::GameFixture() : store_(PreferenceStore::OpenInMemory()), library_(ContentRoot()) {
  engine_.AddSystem(&input_);
  engine_.AddSystem(&physics_);
  engine_.AddSystem(&tweens_);
  sdks_ = InstallFakeSdks(engine_);
  Input::SetScreenSize(kScreenWidth, kScreenHeight);
  RenderSettings::Reset();
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterGameComponents();
  rs::Prefs::Install(store_.get());
  ContentLibrary::SetCurrent(&library_);
}

GameFixture::~GameFixture() {
  // The scene goes with the engine; the SDK doubles and the journal must not outlive their users.
  Journal::SetCurrent(nullptr);
  rs::Prefs::Install(nullptr);
  ContentLibrary::SetCurrent(nullptr);
  sdks_.reset();
  // The engine is declared before the systems and so is destroyed after them. Taking them out here
  // keeps it from holding pointers to destroyed members.
  engine_.RemoveSystem(&tweens_);
  engine_.RemoveSystem(&physics_);
  engine_.RemoveSystem(&input_);
  UiActions::Clear();
  journal_.reset();
  // The journal writes to this file, so it is released first.
  if (journalFile_ != nullptr) std::fclose(journalFile_);
}

bool GameFixture::Load(const std::string& scene) {
  journalFile_ = std::tmpfile();
  journal_ = Journal::ToFile(journalFile_);
  // The journal is current before the scene loads, so that calls made during loading are recorded
  // too.
  Journal::SetCurrent(journal_.get());
  // Writes are observed only from here on, so preferences a test seeds before Load do not show up
  // in the journal.
  store_->SetWriteObserver([](std::string_view key, int value) { Journal::RecordPreferenceWrite(key, value); });
  std::string error;
  if (!library_.LoadScene(scene, engine_.GetScene(), error)) {
    ADD_FAILURE() << error;
    return false;
  }
  SceneObject* holder = engine_.GetScene().Find("GameManager");
  game_ = holder != nullptr ? holder->GetComponent<GameManager>() : nullptr;
  if (game_ == nullptr) {
    ADD_FAILURE() << scene << " has no GameManager";
    return false;
  }
  return true;
}

void GameFixture::Boot(const std::string& scene) {
  if (!Load(scene)) return;
  Frames(1);
  EXPECT_TRUE(game_->IsSdkReady()) << "the publisher's ready notification did not arrive";
}

// Presses at (621, 672), where y counts up from the bottom edge. The press and the release get a
// frame each, so a tap advances the game by two frames.
void GameFixture::Tap() {
  const Vec2 at{kScreenWidth * 0.5f, kScreenHeight * 0.25f};
  input_.PointerDown(at);
  Frames(1);
  input_.PointerUp(at);
  Frames(1);
}

std::vector<const Template*> GameFixture::EveryLevel() {
  std::vector<const Template*> all;
  for (const auto* list : {&Game().levels, &Game().bonusLevels}) {
    for (const DeferredTemplateRef& entry : *list) {
      std::string error;
      const Template* level = entry.Get(error);
      EXPECT_NE(level, nullptr) << entry.Spec() << ": " << error;
      if (level != nullptr) all.push_back(level);
    }
  }
  return all;
}

SceneObject& GameFixture::Find(const char* name) {
  SceneObject* object = engine_.GetScene().Find(name);
  EXPECT_NE(object, nullptr) << name;
  return *object;
}

// Reads the file back from the start while the journal is still open. Only text ended by a newline
// is parsed as a line.
std::vector<nlohmann::json> GameFixture::JournalLines() const {
  std::vector<nlohmann::json> lines;
  if (journalFile_ == nullptr) return lines;
  std::fflush(journalFile_);
  std::rewind(journalFile_);
  std::string line;
  for (int c = std::fgetc(journalFile_); c != EOF; c = std::fgetc(journalFile_)) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    lines.push_back(nlohmann::json::parse(line));
    line.clear();
  }
  // Returns to the end so that later entries are appended after the existing ones; C also requires
  // a repositioning between reading and writing the same stream.
  std::fseek(journalFile_, 0, SEEK_END);
  return lines;
}

std::vector<std::string> GameFixture::JournalEvents() const {
  std::vector<std::string> events;
  for (const nlohmann::json& line : JournalLines()) {
    events.push_back(line["source"].get<std::string>() + ":" + line["name"].get<std::string>());
  }
  return events;
}

}  // namespace rs::test
