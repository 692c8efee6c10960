/*
 * Decides every frame which movable item is active and turns a press in the upper half of the
 * screen into one step of it. OnUpdate first brings the item list in line with the current level,
 * then drops the active item if the run isn't live, and otherwise chooses, activates and handles
 * the press. SetActiveItem is the one place that activates and deactivates items, which keeps at
 * most one selected.
 */
#include "track/MovableItemSelector.h"

#include "game/GameManager.h"
#include "level/LevelController.h"
#include "platform/scene/Input.h"
#include "player/PlayerController.h"
#include "track/MovableItemController.h"


namespace rs {

namespace {
Vec3 Flat(const Vec3& v) { return Vec3{v.x, 0.0f, v.z}; }
}  // namespace

void MovableItemSelector::Describe(Fields<MovableItemSelector>&) {}

void MovableItemSelector::OnCreate() { gameManager_ = GetComponent<GameManager>(); }

MovableItemController* MovableItemSelector::ActiveItem() const { return active_.Get(); }

// Reads gameManager_ unchecked, so OnUpdate tests it first. A true result also guarantees a
// player, which OnUpdate then dereferences.
bool MovableItemSelector::RunIsLive() const {
  const GameManager& hub = *gameManager_;
  const PlayerController* player = hub.player.Get();
  return hub.levelStarted && !hub.UIOpen && player != nullptr && !player->playerDied && !player->playerWon;
}

void MovableItemSelector::OnUpdate() {
  if (gameManager_ == nullptr) return;
  RefreshItems();
  if (!RunIsLive()) {
    SetActiveItem(nullptr);
    return;
  }
  const PlayerController& player = *gameManager_->player.Get();
  const SceneObject* ball = player.playerBall.Get();
  const SceneObject* heading = player.playerSlideControl.Get();
  // Without a ball or a steering object, the player's own position and forward axis stand in.
  const Vec3 ballPosition = ball != nullptr ? ball->Position() : player.Owner().Position();
  const Vec3 forward = heading != nullptr ? heading->Forward() : player.Owner().Forward();
  SetActiveItem(ChooseItem(ballPosition, forward));

  const Vec2 pointer = Input::PointerPosition();
  // The pointer's y grows upward here. On a screen 1920 high, 960 still belongs to the lower half
  // and 961 to the upper.
  const bool upperHalf = pointer.y > static_cast<float>(Input::ScreenHeight() / 2);
  if (Input::PointerPressed() && upperHalf) {
    if (MovableItemController* item = active_.Get()) item->TriggerMovement();
  }
}

MovableItemController* MovableItemSelector::ChooseItem(const Vec3& ballPosition, const Vec3& heading) const {
  const GameManager& hub = *gameManager_;
  MovableItemController* occupied = hub.occupiedMovableItem.Get();
  // An occupied item wins outright, with no distance or angle test.
  if (occupied != nullptr && occupied->IsActiveAndEnabled()) return occupied;

  const Vec3 ahead = Flat(heading);
  MovableItemController* best = nullptr;
  float bestDistance = 0.0f;
  for (const Ref<MovableItemController>& ref : items_) {
    MovableItemController* item = ref.Get();
    if (item == nullptr || !item->IsActiveAndEnabled()) continue;
    const Vec3 toItem = Flat(item->Owner().Position() - ballPosition);
    const float distance = glm::length(toItem);
    // Both limits are inclusive. With limits 2 and 10, items at 1, 4 and 7 leave 4 and 7, and 4 is
    // chosen.
    if (distance < hub.minActivateDistance || distance > hub.maxActivateDistance) continue;
    if (math::Angle(toItem, ahead) > hub.activateControlsWithinAngle) continue;
    // The strict comparison lets the earlier item in the list win a tie.
    if (best == nullptr || distance < bestDistance) {
      best = item;
      bestDistance = distance;
    }
  }
  return best;
}

void MovableItemSelector::RefreshItems() {
  LevelController* level = gameManager_->currentLevel.Get();
  // An unchanged level needs no new list. Two nulls count as unchanged only when the list is
  // empty; otherwise the leftover entries are cleared.
  if (level == listedLevel_.Get() && (level != nullptr || items_.empty())) return;
  listedLevel_ = level;
  items_.clear();
  active_.Reset();
  if (level == nullptr) return;
  std::vector<MovableItemController*> found;
  level->Owner().GetComponentsInChildren<MovableItemController>(found, true);
  items_.reserve(found.size());
  for (MovableItemController* item : found) items_.emplace_back(item);
}

void MovableItemSelector::SetActiveItem(MovableItemController* item) {
  MovableItemController* current = active_.Get();
  // Called every frame, so an unchanged choice must return here or the pulse would be started anew
  // each time.
  if (current == item) return;
  // The old item stops before the new one starts: if both affect the same track part, the reverse
  // order would stop the pulse just started.
  if (current != nullptr) current->Deactivate();
  active_ = item;
  if (item != nullptr) item->Activate();
}

}  // namespace rs
