#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenHandle.h"

#include <array>
#include <vector>

namespace rs {

/// The end platform of a level: where the ball comes to rest after the win, and the confetti
/// that celebrates it. The ball's trigger volume recognises the platform by this component.
class EndPlatformController : public Component {
  RS_COMPONENT(EndPlatformController)

 public:
  static void Describe(Fields<EndPlatformController>& f);

  /// Where the ball comes to rest on arrival.
  Ref<SceneObject> endPoint;
  /// The four confetti effects, switched on in order 0 to 3.
  std::vector<Ref<SceneObject>> confettis;

  void OnBeforeFirstFrame() override;

  /// Switches the first confetti effect on at once and the next three a quarter second apart,
  /// on unscaled time, so they appear while the game is frozen too.
  void StartConfetti();
  /// Switches every confetti effect off, including those still waiting to appear.
  void StopConfetti();

 private:
  static constexpr size_t kDelayedConfettiCount = 3;
  std::array<TweenHandle, kDelayedConfettiCount> pendingConfetti_;

  void SetConfettiShown(size_t index, bool shown);
};

}  // namespace rs
