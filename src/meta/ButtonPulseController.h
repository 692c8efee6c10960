#pragma once
// A pulsing action button: two beats of a uniform scale-up and back per cycle, after a pause, on
// real time so it keeps beating while the game is frozen behind a panel.

#include "platform/scene/Component.h"
#include "platform/tween/SequenceHandle.h"

namespace rs {

class ButtonPulseController : public Component {
  RS_COMPONENT(ButtonPulseController)

 public:
  static void Describe(Fields<ButtonPulseController>& f);

  void OnCreate() override;
  void OnBeforeFirstFrame() override;

  /// Starts the pulse afresh: a running one is stopped first, so only one cycle ever runs.
  void InitPulse();
  /// Stops the pulse and snaps the button back to its rest scale at once.
  void StopPulse();

 private:
  void DoPulseCycle();

  /// Seconds of pause at the start of each cycle.
  float delayInterval = 0.0f;
  /// Scale at the top of a beat.
  float scaleAmount = 1.4f;
  /// Seconds of each half beat.
  float scaleDuration = 0.6f;
  /// Rest scale, taken from the button when it is created.
  float startingScale = 1.0f;
  SequenceHandle seq;
};

}  // namespace rs
