/*
 * Builds one scale sequence per cycle, whose last step builds the next. InitPulse is what starts
 * it; until then the button keeps the scale read in OnCreate, which has to run before a stop or a
 * beat uses it.
 */
#include "meta/ButtonPulseController.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

namespace rs {

void ButtonPulseController::Describe(Fields<ButtonPulseController>& f) {
  f.Add("delayInterval", &ButtonPulseController::delayInterval).Range(0)
      .Add("scaleAmount", &ButtonPulseController::scaleAmount).Range(0)
      .Add("scaleDuration", &ButtonPulseController::scaleDuration).Range(0);
}

void ButtonPulseController::OnCreate() { startingScale = Owner().LocalScale().x; }

void ButtonPulseController::OnBeforeFirstFrame() {
  // Unless a pulse started already, an empty sequence stands in so a stop always has one to kill.
  if (!seq.IsActive()) seq = Tween::Sequence();
}

void ButtonPulseController::InitPulse() {
  StopPulse();
  DoPulseCycle();
}

void ButtonPulseController::StopPulse() {
  seq.Kill();
  Tween::KillTarget(Owner());
  // The reset follows both kills, so no running tween can overwrite it.
  Owner().SetLocalScale(Vec3{startingScale, startingScale, startingScale});
}

void ButtonPulseController::DoPulseCycle() {
  SceneObject& button = Owner();
  // With the defaults a cycle lasts 0 + 4 * 0.6 = 2.4 s.
  seq = Tween::Sequence().SetUnscaled().AppendInterval(delayInterval);
  for (int beat = 0; beat < 2; ++beat) {
    seq.Append(Tween::Scale(button, scaleAmount, scaleDuration).SetEase(Ease::InOutQuad).SetUnscaled())
        .Append(Tween::Scale(button, startingScale, scaleDuration).SetEase(Ease::InOutQuad).SetUnscaled());
  }
  seq.AppendCall([this] { DoPulseCycle(); });
}

}  // namespace rs
