/*
 * Boots the player scene, looks up its three controllers once for the accessors, and forwards test
 * gestures to the input system as pointer events.
 */
#include "support/PlayerFixture.h"

#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"

namespace rs::test {

PlayerFixture::PlayerFixture(const std::string& scene) {
  // The pointer state is static, so a press left by an earlier test must be gone before the scene
  // boots.
  Input::MutablePointer() = PointerState{};
  Boot(scene);
  Scene& s = GetScene();
  player_ = s.Find("player")->GetComponent<PlayerController>();
  stack_ = s.Find("playerStack")->GetComponent<PlayerStackController>();
  rig_ = s.Find("CameraRig")->GetComponent<CameraRigController>();
  // The ball settles on the track at its drop position.
  Frames(30);
}

void PlayerFixture::Press(float x, float y) {
  // Remembered because Release() lifts the pointer at the last position.
  pointer_ = Vec2{x, y};
  input_.PointerDown(pointer_);
}

void PlayerFixture::MoveTo(float x, float y) {
  pointer_ = Vec2{x, y};
  input_.PointerMove(pointer_);
}

StackItemMeshController* PlayerFixture::NewItem(StackItemMeshType type) {
  return Game().InstantiateNewStackItemMesh(type, true, true);
}

}  // namespace rs::test
