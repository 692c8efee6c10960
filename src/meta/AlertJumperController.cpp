/*
 * Repeats a punch tween on the owner's anchored position. OnCreate records the rest position,
 * OnBeforeFirstFrame restores it and starts the first cycle, and each completed tween starts the
 * next. An owner without a RectTransform never enters the loop.
 */
#include "meta/AlertJumperController.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace rs {

namespace {
// The pause comes before each jump, the first included, so the badge rests for 2 s after
// appearing.
constexpr float kJumpPause = 2.0f;
constexpr float kJumpDuration = 1.0f;
constexpr int kJumpVibrato = 10;
constexpr float kJumpElasticity = 1.0f;
}  // namespace

void AlertJumperController::Describe(Fields<AlertJumperController>& f) {
  f.Add("jumpAmount", &AlertJumperController::jumpAmount);
}

void AlertJumperController::OnCreate() {
  rect = Owner().GetComponent<RectTransform>();
  if (RectTransform* r = rect.Get()) startPos = r->AnchoredPosition();
}

void AlertJumperController::OnBeforeFirstFrame() {
  RectTransform* r = rect.Get();
  if (r == nullptr) return;  // not an interface element: nothing to move
  r->SetAnchoredPosition(startPos);
  DoJumpCycle();
}

void AlertJumperController::DoJumpCycle() {
  RectTransform* r = rect.Get();
  if (r == nullptr) return;
  Tween::PunchVector2(
      *r, [r] { return r->AnchoredPosition(); }, [r](const Vec2& p) { r->SetAnchoredPosition(p); },
      Vec2{0.0f, jumpAmount}, kJumpDuration, kJumpVibrato, kJumpElasticity)
      .SetDelay(kJumpPause)
      .SetUnscaled()
      .OnComplete([this] { DoJumpCycle(); });
}

}  // namespace rs
