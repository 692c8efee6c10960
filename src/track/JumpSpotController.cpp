/*
 * Remembers the player that entered the zone and judges each frame whether it is near enough to
 * the centre to jump. Entry links player and spot in both directions, and exit clears both links.
 * OnUpdate does nothing while no player is remembered.
 */
#include "track/JumpSpotController.h"

#include "platform/physics/Collider.h"
#include "player/PlayerController.h"
#include "track/PadFlash.h"

namespace rs {

void JumpSpotController::Describe(Fields<JumpSpotController>& f) {
  using C = JumpSpotController;
  f.Add("jumpForce", &C::jumpForce);
}

void JumpSpotController::OnTriggerEntry(Collider& other) {
  auto* controller = other.Owner().GetComponent<PlayerController>();
  if (controller == nullptr) return;
  player = controller;
  controller->activeJumpSpot = this;
}

void JumpSpotController::OnTriggerExit(Collider& other) {
  (void)other;
  PlayerController* tracked = player.Get();
  if (tracked == nullptr) return;
  tracked->activeJumpSpot = nullptr;
  player = nullptr;
}

void JumpSpotController::OnUpdate() {
  PlayerController* tracked = player.Get();
  if (tracked == nullptr) return;
  // Height is ignored and the limit is inclusive: exactly 0.75 units away still allows the jump.
  const bool within =
      PadFlash::HorizontalDistance(tracked->Owner().Position(), Owner().Position()) <= minDistanceAllowJump;
  if (tracked->canJump != within) tracked->canJump = within;
}

}  // namespace rs
