#pragma once
// A headless game for tests of the game flow: an engine with input, physics and tweens, the SDK
// doubles, an in-memory preference store that the test can seed, a journal captured in memory and
// the content library. Nothing is loaded until Load() or Boot(), so a test can script the
// publisher and seed preferences first.
//
//   TEST_F(MyGameTest, X) {
//     Prefs().SetInt("CurrentLevelIndex", 2);
//     Boot();                                  // content/tests/game_scene.json, SDK ready, level 1 loaded
//     EXPECT_EQ(Game().currentLevelIndex, 0);
//   }

#include "game/GameManager.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/FakeSdks.h"
#include "platform/sdk/Journal.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiActions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace rs::test {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 1242;
  static constexpr int kScreenHeight = 2688;
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr const char* kDefaultScene = "tests/game_scene.json";

  GameFixture();
  ~GameFixture() override;

  /// Loads a scene (the GameManager's creation starts the publisher); false with a test failure
  /// when the file does not load. The journal starts here.
  bool Load(const std::string& scene = kDefaultScene);
  /// Load(), then one frame: the publisher's loaded and ready notifications arrive and the first
  /// level loads.
  void Boot(const std::string& scene = kDefaultScene);

  void Frames(int count) { engine_.RunFrames(count, kFrame); }
  /// Runs frames until `done` holds, at most `seconds` of (simulated) time; false when it never did.
  template <class Condition>
  bool RunUntil(Condition done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  /// A press in the lower half of the screen held for one frame and let go.
  void Tap();
  /// Presses a scene button by the action name the scene binds it to ("GameManager.<name>").
  static void PressButton(const char* action) {
    const UiActions::Handler* handler = UiActions::Find(action);
    ASSERT_NE(handler, nullptr) << action;
    (*handler)();
  }

  GameManager& Game() { return *game_; }
  /// Every level and bonus level of the loaded scene, in that order, built now (a level that does
  /// not build fails the test and is left out).
  std::vector<const Template*> EveryLevel();
  Scene& GetScene() { return engine_.GetScene(); }
  SceneObject& Find(const char* name);
  PreferenceStore& Prefs() { return *store_; }
  FakePublisher& Publisher() { return sdks_->Publisher(); }
  FakeHaptics& Haptics() { return sdks_->Haptics(); }
  FakeAdMediation& Ads() { return sdks_->Ads(); }

  /// Every journal line written since Load(), parsed.
  std::vector<nlohmann::json> JournalLines() const;
  /// "source:name" of every journal line, e.g. "publisher:Initialize", "prefs:SetInt".
  std::vector<std::string> JournalEvents() const;

  Engine engine_;
  PhysicsWorld physics_;
  TweenSystem tweens_;
  InputSystem input_;
  std::unique_ptr<FakeSdks> sdks_;
  std::unique_ptr<PreferenceStore> store_;
  ContentLibrary library_;

 private:
  std::FILE* journalFile_ = nullptr;
  std::unique_ptr<Journal> journal_;
  GameManager* game_ = nullptr;
};

}  // namespace rs::test
