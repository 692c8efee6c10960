/*
 * Keeps a hand image moving between two markers by chaining tweens. OnBeforeFirstFrame puts the
 * hand on the left marker and starts the first crossing; from then on the completion of each tween
 * starts the opposite one, so no per-frame update is needed here.
 */
#include "meta/SlideImageController.h"

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rs {

namespace {
RectTransform* HandRect(const Ref<Image>& hand) {
  Image* image = hand.Get();
  return image != nullptr ? image->Owner().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

void SlideImageController::Describe(Fields<SlideImageController>& f) {
  f.Add("HandImage", &SlideImageController::HandImage)
      .Add("HandLeftPosition", &SlideImageController::HandLeftPosition)
      .Add("HandRightPosition", &SlideImageController::HandRightPosition)
      .Add("moveDuration", &SlideImageController::moveDuration).Range(0)
      .Add("moveEase", &SlideImageController::moveEase);
}

void SlideImageController::OnBeforeFirstFrame() {
  RectTransform* hand = HandRect(HandImage);
  const RectTransform* left = HandLeftPosition.Get();
  // All three parts are required up front, because a missing marker would break the chain after a
  // single crossing.
  if (hand == nullptr || left == nullptr || !HandRightPosition) return;  // nothing to slide
  hand->SetAnchoredPosition(left->AnchoredPosition());
  MoveRight();
}

void SlideImageController::MoveRight() { MoveTo(HandRightPosition, false); }

void SlideImageController::MoveLeft() { MoveTo(HandLeftPosition, true); }

// Each crossing reads its marker when it starts, so a marker that has moved is picked up on the
// next pass. With moveDuration 1 a full round trip takes two seconds. If the hand or the marker is
// gone by then, no tween is made and the motion ends.
void SlideImageController::MoveTo(const Ref<RectTransform>& marker, bool thenRight) {
  RectTransform* hand = HandRect(HandImage);
  const RectTransform* end = marker.Get();
  if (hand == nullptr || end == nullptr) return;
  Tween::Vector2(
      *hand, [hand] { return hand->AnchoredPosition(); }, [hand](const Vec2& p) { hand->SetAnchoredPosition(p); },
      end->AnchoredPosition(), moveDuration)
      .SetEase(moveEase)
      .OnComplete([this, thenRight] {
        if (thenRight) {
          MoveRight();
        } else {
          MoveLeft();
        }
      });
}

}  // namespace rs
