#include "track/EndPlatformController.h"

#include "platform/tween/Tween.h"

namespace rs {

namespace {
constexpr float kConfettiInterval = 0.25f;
}  // namespace

void EndPlatformController::Describe(Fields<EndPlatformController>& f) {
  f.Add("endPoint", &EndPlatformController::endPoint).Add("confettis", &EndPlatformController::confettis);
}

void EndPlatformController::OnBeforeFirstFrame() {
  for (size_t i = 0; i < confettis.size(); ++i) SetConfettiShown(i, false);
}

void EndPlatformController::StartConfetti() {
  SetConfettiShown(0, true);
  for (size_t i = 0; i < kDelayedConfettiCount; ++i) {
    const size_t index = i + 1;
    pendingConfetti_[i].Kill();
    pendingConfetti_[i] = Tween::DelayedCall(*this, kConfettiInterval * static_cast<float>(index), [this, index] {
                            SetConfettiShown(index, true);
                          }).SetUnscaled();
  }
}

void EndPlatformController::StopConfetti() {
  // A stop that comes before the last effect has appeared must not be undone by it: the level is
  // being left, and confetti bursting over the next one would be wrong.
  for (TweenHandle& pending : pendingConfetti_) pending.Kill();
  for (size_t i = 0; i < confettis.size(); ++i) SetConfettiShown(i, false);
}

void EndPlatformController::SetConfettiShown(size_t index, bool shown) {
  if (index >= confettis.size()) return;
  if (SceneObject* confetti = confettis[index].Get()) confetti->SetActive(shown);
}

}  // namespace rs
