#pragma once
// The spinner overlay: covers the screen at start-up until the publisher is ready, and while the
// rating prompt is open. Its first showing marks a panel as open (so the first touch does not
// start a level behind it); every hiding clears that mark again.

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace rs {

class GameManager;
class Image;

class SpinnerPanelController : public Component {
  RS_COMPONENT(SpinnerPanelController)

 public:
  static void Describe(Fields<SpinnerPanelController>& f);

  /// The spinning picture.
  Ref<Image> spinner;
  /// Degrees per frame, whatever the time scale.
  float spinnerRotationSpeed = 1.0f;
  /// The overlay also freezes the game.
  bool stopTime = false;

  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  Ref<GameManager> gameManager;
};

}  // namespace rs
