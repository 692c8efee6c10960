#pragma once
// The game fixture with the player test scene booted (content/tests/player_scene.json): the
// GameManager in test mode, a straight test track with a corner, and the player rig with its
// item templates. When the fixture is built the level is loaded and the ball waits at its drop
// position.

#include "platform/physics/RigidBody.h"
#include "player/CameraRigController.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "support/GameFixture.h"

#include <string>

namespace rs::test {

class PlayerFixture : public GameFixture {
 protected:
  explicit PlayerFixture(const std::string& scene = "tests/player_scene.json");

  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  /// Pointer events in screen pixels (origin bottom-left); they take effect at the next frame.
  void Press(float x, float y);
  void MoveTo(float x, float y);
  void Release() { input_.PointerUp(pointer_); }
  /// A tap in the lower half: starts the run.
  void Launch() { Tap(); }

  PlayerController& Player() { return *player_; }
  PlayerStackController& Stack() { return *stack_; }
  CameraRigController& Rig() { return *rig_; }
  RigidBody& Body() { return *player_->rb; }
  /// A fresh item of `type` from the game's templates, handed out as the pool would.
  StackItemMeshController* NewItem(StackItemMeshType type = StackItemMeshType::BallRed);

  Vec2 pointer_{0.0f};

 private:
  PlayerController* player_ = nullptr;
  PlayerStackController* stack_ = nullptr;
  CameraRigController* rig_ = nullptr;
};

}  // namespace rs::test
