#pragma once
// The game scene playing one small level of content/tests/levels as its only normal level, with
// the player rig at hand: for tests of what the ball does to the track's features and they to it.
//
//   class StepTest : public FeatureLevelFixture {};
//   TEST_F(StepTest, X) {
//     PlayLevel("tests/levels/step_level.json");
//     GiveItems(3);
//     Launch();
//     ASSERT_TRUE(RunUntil([&] { return Body().Position().z > 12.0f; }, 10.0));
//   }

#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "player/PlayerBallController.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "player/StackItemMeshController.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rs::test {

class FeatureLevelFixture : public GameFixture {
 protected:
  /// Boots the game scene with `level` as the level to play and lets the ball settle at its drop
  /// position.
  void PlayLevel(const std::string& level) {
    if (!Load()) return;
    std::string error;
    const Template* source = library_.LoadTemplate(level, error);
    ASSERT_NE(source, nullptr) << error;
    Game().levels = {TemplateRef{source}};
    Frames(1);
    ASSERT_TRUE(Game().IsSdkReady());
    Scene& s = GetScene();
    player_ = s.Find("player")->GetComponent<PlayerController>();
    stack_ = s.Find("playerStack")->GetComponent<PlayerStackController>();
    ball_ = s.Find("playerBall")->GetComponent<PlayerBallController>();
    Frames(30);
  }

  /// Puts `count` fresh items of `type` on the stack, as pickups would (without their points).
  void GiveItems(int count, StackItemMeshType type = StackItemMeshType::BallRed) {
    for (int i = 0; i < count; ++i) stack_->AddItemToStack(Game().InstantiateNewStackItemMesh(type, true, true));
  }

  /// A tap in the lower half: starts the run.
  void Launch() { Tap(); }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  /// One long frame, as when the phone stalls: its physics steps run back to back, and the ball
  /// visual follows the body only once, at the frame's end.
  void Hitch(double seconds) { engine_.RunFrame(seconds); }

  /// Runs frame by frame until `done` holds, at most `seconds`; false when it never did.
  template <class Condition>
  bool RunUntil(Condition done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  /// Runs until the body has passed `z` (or has stopped trying, after `seconds`).
  bool RunPast(float z, double seconds = 12.0) {
    return RunUntil([&] { return Body().Position().z > z || player_->playerDied; }, seconds);
  }

  /// The names of the sounds played since the scene loaded, in order.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> sounds;
    for (const nlohmann::json& line : JournalLines()) {
      if (line["source"] == "audio") sounds.push_back(line["args"]["event"].get<std::string>());
    }
    return sounds;
  }
  int SoundCount(const std::string& name) const {
    const std::vector<std::string> all = Sounds();
    return static_cast<int>(std::count(all.begin(), all.end(), name));
  }
  int HapticCount(HapticKind kind) {
    const std::vector<HapticKind>& all = Haptics().OneShots();
    return static_cast<int>(std::count(all.begin(), all.end(), kind));
  }

  PlayerController& Player() { return *player_; }
  PlayerStackController& Stack() { return *stack_; }
  PlayerBallController& Ball() { return *ball_; }
  RigidBody& Body() { return *player_->rb; }
  /// The kind of the item the ball is now.
  StackItemMeshType BallType() const {
    const SceneObject* item = stack_->BallItem();
    const auto* mesh = item != nullptr ? item->GetComponent<StackItemMeshController>() : nullptr;
    return mesh != nullptr ? mesh->Type : StackItemMeshType::BallBlue;
  }

 private:
  PlayerController* player_ = nullptr;
  PlayerStackController* stack_ = nullptr;
  PlayerBallController* ball_ = nullptr;
};

}  // namespace rs::test
