/*
 * Keeps the ball and the column above it as scene children, moving items between holders as the
 * column grows or shrinks. At level load InitStack seats the first ball and prepares the drop
 * parents that step hits later use up. Adding an item shifts the others up a slot and seats a new
 * ball; a step hit leaves the lowest items behind, takes the new ball from the column and closes
 * the gap. Both end up in SetActiveItemsCount, which ties slot visibility, the character's anchor
 * and the camera height to one count.
 */
#include "player/PlayerStackController.h"

#include "game/GameManager.h"
#include "level/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "player/CameraRigController.h"
#include "player/GroundProbe.h"
#include "player/PlayerRigLookup.h"
#include "player/StackItemController.h"
#include "player/StackItemMeshController.h"

#include <algorithm>
#include <string>

namespace rs {

namespace {
constexpr float kDropDistance = 200.0f;
constexpr float kDropSeconds = 8.0f;
constexpr float kSettleRayLength = 15.0f;
constexpr float kSettleHeight = 0.5f;
// The old ball's centre rests kSettleHeight above the ground: rays this far around it stay inside it.
constexpr float kSettleProbeSpread = kSettleHeight * GroundProbe::kSpreadOfRadius;
constexpr float kSettleSeconds = 0.125f;
constexpr const char* kDropParentName = "dropParent";
constexpr const char* kSpareDropParentName = "spareDropParent";

/// Hangs `item` at the origin of `holder`, unturned, as its first child: the slot and ball
/// invariants read the first child.
void PutInto(SceneObject& item, SceneObject& holder) {
  item.SetParent(&holder, false);
  item.SetSiblingIndex(0);
  item.SetLocalPosition(Vec3{0.0f});
  item.SetLocalRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});
}

// An item without a mesh controller is worth 0 points, so it can still be left behind in a scoring
// hit.
int PointsOf(const SceneObject& item) {
  const auto* mesh = item.GetComponent<StackItemMeshController>();
  return mesh != nullptr ? mesh->pointValue : 0;
}
}  // namespace

// The count, the ball holder, the game manager and the character's anchor are not listed: OnCreate
// and SetActiveItemsCount fill them at run time.
void PlayerStackController::Describe(Fields<PlayerStackController>& f) {
  f.Add("stackBase", &PlayerStackController::stackBase)
      .Add("stackItems", &PlayerStackController::stackItems)
      .Add("playerModelContainer", &PlayerStackController::playerModelContainer)
      .Add("camRig", &PlayerStackController::camRig)
      .Add("enableWobble", &PlayerStackController::enableWobble)
      .Add("wobbleAngleLimit", &PlayerStackController::wobbleAngleLimit)
      .Add("minWobbleDuration", &PlayerStackController::minWobbleDuration)
      .Add("maxWobbleDuration", &PlayerStackController::maxWobbleDuration)
      .Add("stackBaseHeight", &PlayerStackController::stackBaseHeight)
      .Add("dustParticles", &PlayerStackController::dustParticles);
}

void PlayerStackController::OnCreate() {
  gameManager = FindComponentOnObject<GameManager>(GetScene(), "GameManager");
  // A holder that is already assigned is kept; the lookup by name is only for an unset one.
  if (!playerBallTransform && GetScene() != nullptr) playerBallTransform = GetScene()->Find("playerBall");
  // The column counts as full until SetActiveItemsCount is called, so AddItemToStack returns false
  // before then.
  activeItemsCount = Capacity();
}

void PlayerStackController::OnBeforeFirstFrame() {
  // Read only here: changing the flag later neither starts nor stops the slots' wobble, which
  // restarts itself.
  if (!enableWobble) return;
  for (const Ref<StackItemController>& slot : stackItems) {
    if (StackItemController* s = slot.Get()) {
      // The limit has to come first, because DoWobbleCycle draws its first tilt from it at once.
      s->SetWobbleAngleLimit(wobbleAngleLimit);
      s->DoWobbleCycle();
    }
  }
}

void PlayerStackController::OnLateUpdate() {
  SceneObject* container = playerModelContainer.Get();
  SceneObject* anchor = trackPlayerModelToThisTransform.Get();
  // Only the position follows the anchor, so the tilt of a wobbling top does not turn the
  // character; SetPlayerModelRotation sets its facing.
  if (container != nullptr && anchor != nullptr) container->SetPosition(anchor->Position());
}

SceneObject* PlayerStackController::SlotItem(int index) const {
  // Any index outside the slots gives nullptr, so callers need no range check of their own.
  if (index < 0 || index >= Capacity()) return nullptr;
  const StackItemController* slot = stackItems[static_cast<size_t>(index)].Get();
  return slot != nullptr ? slot->Item() : nullptr;
}

SceneObject* PlayerStackController::BallItem() const {
  SceneObject* holder = playerBallTransform.Get();
  return holder != nullptr && holder->ChildCount() > 0 ? holder->Child(0) : nullptr;
}

void PlayerStackController::InitStack(StackItemMeshController* defaultStackItem) {
  playerBallStackItem = defaultStackItem;
  MakeSpareDropParents();
  // Each slot holds an item while the column reaches it; the room is made once, not in play.
  for (const Ref<StackItemController>& slot : stackItems) {
    if (SceneObject* centre = slot ? slot->centerPoint.Get() : nullptr) centre->ReserveChildren(centre->ChildCount() + 1);
  }
  SceneObject* holder = playerBallTransform.Get();
  if (defaultStackItem == nullptr || holder == nullptr) return;
  PutInto(defaultStackItem->Owner(), *holder);
}

void PlayerStackController::SetActiveItemsCount(int newCount) {
  if (newCount < 0 || newCount > Capacity()) {
    log::warn("{}: stack count {} outside 0..{}; clamped", Owner().Path(), newCount, Capacity());
    newCount = std::clamp(newCount, 0, Capacity());
  }
  activeItemsCount = newCount;
  for (int i = 0; i < Capacity(); ++i) {
    StackItemController* slot = stackItems[static_cast<size_t>(i)].Get();
    if (slot == nullptr) continue;
    slot->Owner().SetActive(i < newCount);
    // With a count of 3 in 5 slots, slots 0 to 2 are active and the character follows the top of
    // slot 2. A count of 0 matches no index, which is why stackBase is set after the loop.
    if (i == newCount - 1) trackPlayerModelToThisTransform = slot->top;
  }
  if (newCount == 0) trackPlayerModelToThisTransform = stackBase;
  if (CameraRigController* rig = camRig.Get()) rig->SetStackHeight(newCount);
}

bool PlayerStackController::AddItemToStack(StackItemMeshController* stackItem) {
  SceneObject* holder = playerBallTransform.Get();
  if (stackItem == nullptr || holder == nullptr) return false;
  if (activeItemsCount >= Capacity()) return false;

  // The count goes up before anything moves, so the slot about to receive the topmost item is
  // already active.
  SetActiveItemsCount(activeItemsCount + 1);
  const int n = activeItemsCount;
  // From the top down, so every slot is empty when the item below moves into it.
  for (int i = n; i >= 2; --i) {
    // With a new count of 3, slot 1's item goes to slot 2, then slot 0's to slot 1; the old ball
    // takes slot 0 after the loop.
    SceneObject* item = SlotItem(i - 2);
    SceneObject* up = stackItems[static_cast<size_t>(i - 1)]->centerPoint.Get();
    if (item == nullptr || up == nullptr) continue;
    PutInto(*item, *up);
    item->SetActive(true);
  }
  // Slot 0 exists here, since the capacity check above passed only with the count below the
  // capacity.
  SceneObject* slot0 = stackItems[0]->centerPoint.Get();
  if (SceneObject* ball = BallItem(); ball != nullptr && slot0 != nullptr) {
    PutInto(*ball, *slot0);
    ball->SetActive(true);
  }
  PutInto(stackItem->Owner(), *holder);
  return true;
}

void PlayerStackController::TriggerStepHit(int stepCount, float secondsToNotFollowY, bool addPoints,
                                           bool hideItemsRemovedFromStack, bool dropItems) {
  // Kept from before the hit: the moves below and the new count are all worked out from it, while
  // SetActiveItemsCount overwrites the member.
  const int count = activeItemsCount;
  if (count < 1) {
    log::warn("{}: step of {} on an empty stack ignored", Owner().Path(), stepCount);
    return;
  }
  if (stepCount < 1 || stepCount > count) {
    log::warn("{}: step of {} with {} items; clamped", Owner().Path(), stepCount, count);
    stepCount = std::clamp(stepCount, 1, count);
  }
  SceneObject* dropParent = TakeDropParent();
  int points = 0;
  // Stands in for the ball's position when there is no ball; only the settling at the end uses it.
  Vec3 oldBallPosition = Owner().Position();
  // Points are added up for every item left behind, the ball included and whether or not it is
  // hidden, and are paid out only if addPoints is set.
  auto leaveBehind = [&](SceneObject* item) {
    if (item == nullptr) return;
    item->SetParent(dropParent, true);
    points += PointsOf(*item);
    if (hideItemsRemovedFromStack) item->SetActive(false);
  };
  if (SceneObject* ball = BallItem()) {
    oldBallPosition = ball->Position();
    leaveBehind(ball);
  }
  // Example with 5 items and a step of 3: the ball and the items of slots 0 and 1 stay behind,
  // slot 2's item becomes the ball, slots 3 and 4 move down to 0 and 1, and the count becomes 2. A
  // step of 1 leaves only the ball, and this loop does not run.
  for (int i = 0; i <= stepCount - 2; ++i) leaveBehind(SlotItem(i));

  if (SceneObject* newBall = SlotItem(stepCount - 1); newBall != nullptr && playerBallTransform) {
    PutInto(*newBall, *playerBallTransform);
  }
  // Runs upwards, so each target slot has been emptied by the steps before it; the new ball must
  // already be out of its slot.
  for (int j = 0; j < count - stepCount; ++j) {
    SceneObject* item = SlotItem(stepCount + j);
    SceneObject* down = stackItems[static_cast<size_t>(j)]->centerPoint.Get();
    if (item == nullptr || down == nullptr) continue;
    item->SetParent(down, true);
    item->SetSiblingIndex(0);
    // Unlike PutInto, this sets only the position and does not reset the item's rotation.
    item->SetPosition(down->Position());
  }
  // Comes after the moves because it hides the upper slots, which by now have given up their
  // items.
  SetActiveItemsCount(count - stepCount);
  // The player rises one unit for each item lost, so a step of 3 lifts it by 3.
  Owner().Translate(Vec3{0.0f, static_cast<float>(stepCount), 0.0f});
  if (CameraRigController* rig = camRig.Get()) rig->TriggerStepHit(stepCount, secondsToNotFollowY);
  if (addPoints) {
    if (GameManager* hub = gameManager.Get()) {
      hub->OnCoinHit(points);
      hub->ShowBonusPointsText("+" + std::to_string(points));
    }
  }
  if (dropItems) {
    SceneObject& parent = *dropParent;
    // The fall is measured from the parent's present height. When it ends the parent is only
    // deactivated, and the callback holds a Ref so that it does nothing if the parent has gone by
    // then.
    Tween::MoveY(parent, parent.Position().y - kDropDistance, kDropSeconds)
        .SetEase(Ease::InQuad)
        .OnComplete([drop = Ref<SceneObject>(dropParent)] {
          if (SceneObject* d = drop.Get()) d->SetActive(false);
        });
    return;
  }
  // Hidden items need no settling, as nothing of them shows.
  if (hideItemsRemovedFromStack) return;
  SettleDropParent(*dropParent, oldBallPosition);
}

SceneObject* PlayerStackController::LevelRoot() const {
  GameManager* hub = gameManager.Get();
  LevelController* level = hub != nullptr ? hub->currentLevel.Get() : nullptr;
  return level != nullptr ? &level->Owner() : nullptr;
}

void PlayerStackController::MakeSpareDropParents() {
  // A hit takes at least one item off the stack, so a level sees at most as many hits as the
  // stack holds plus the items it hands out; each parent has room for a whole stack.
  spareDropParents_.clear();
  nextSpareDropParent_ = 0;
  SceneObject* levelRoot = LevelRoot();
  if (levelRoot == nullptr) return;
  const GameManager* hub = gameManager.Get();
  // For example, 10 slots and a pool of 30 items give 40 spares.
  const size_t count = static_cast<size_t>(Capacity()) + (hub != nullptr ? hub->stackItemMeshPool.size() : 0);
  spareDropParents_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    SceneObject* spare = GetScene()->CreateObject(kSpareDropParentName, levelRoot);
    spare->SetActive(false);
    // One place more than the slots, for the ball.
    spare->ReserveChildren(static_cast<size_t>(Capacity()) + 1);
    spareDropParents_.emplace_back(spare);
  }
}

SceneObject* PlayerStackController::TakeDropParent() {
  SceneObject* levelRoot = LevelRoot();
  while (nextSpareDropParent_ < spareDropParents_.size()) {
    // The index moves on before the check, so each spare is handed out at most once and an
    // unusable one is not tried again.
    SceneObject* spare = spareDropParents_[nextSpareDropParent_++].Get();
    // Skips spares that are gone, on their way out, or no longer under the current level.
    if (spare == nullptr || spare->IsBeingDestroyed() || spare->Parent() != levelRoot) continue;
    // As a new object would be: the last child of the level, unmoved, active.
    spare->SetName(kDropParentName);
    spare->SetParent(levelRoot, false);
    spare->SetActive(true);
    return spare;
  }
  // Reached when no usable spare remains; the hit still gets its parent, at the cost of creating
  // an object in play.
  return GetScene()->CreateObject(kDropParentName, levelRoot);
}

void PlayerStackController::SettleDropParent(SceneObject& dropParent, const Vec3& oldBallPosition) {
  RaycastHit hit;
  // With no ground found within the ray, the column stays at the height where it was left.
  if (!GroundProbe::FindGround(oldBallPosition, kSettleProbeSpread, kSettleRayLength, hit)) return;
  // The left-behind column settles so the old ball's centre rests half a unit above the ground.
  const float drop = oldBallPosition.y - (hit.point.y + kSettleHeight);
  // Moves the parent by the difference, since its own height need not be the ball's: a ball at 4
  // over ground at 2 gives a drop of 1.5. Ground closer than half a unit below gives a negative
  // drop and lifts the column.
  Tween::MoveY(dropParent, dropParent.Position().y - drop, kSettleSeconds).SetEase(Ease::InQuad);
}

void PlayerStackController::SetMeshRotations(SceneObject* sourceRotation, RigidBody* rb,
                                             SceneObject* modifiedRotation) {
  (void)sourceRotation;
  (void)rb;
  if (modifiedRotation == nullptr) return;
  const Quat rotation = modifiedRotation->Rotation();
  // The turn stands on the left of the product, so it is about world up and not the item's own
  // axis.
  const Quat flipped = math::AngleAxis(180.0f, math::kUp) * rotation;
  // Only occupied slots are turned; hidden ones get their rotation on the first call after they
  // fill.
  const int slots = std::min(Capacity(), activeItemsCount);
  for (int i = 0; i < slots; ++i) {
    StackItemController* slot = stackItems[static_cast<size_t>(i)].Get();
    SceneObject* center = slot != nullptr ? slot->centerPoint.Get() : nullptr;
    if (center == nullptr) continue;
    center->SetRotation(i % 2 == 0 ? flipped : rotation);
  }
}

void PlayerStackController::SetHeight(float height) {
  if (SceneObject* base = stackBase.Get()) base->SetLocalPosition(Vec3{0.0f, stackBaseHeight + height, 0.0f});
  for (const Ref<StackItemController>& slot : stackItems) {
    // Hidden slots are set too, so a slot that is activated later already has the right height.
    if (StackItemController* s = slot.Get()) s->SetHeight(height);
  }
}

void PlayerStackController::SetPlayerModelRotation(const Vec3& playerForward) {
  if (SceneObject* container = playerModelContainer.Get()) container->SetForward(playerForward);
}

// Each turn starts the next from its completion, and a missing stackBase ends the chain. The flag
// enableWobble is not consulted here.
void PlayerStackController::DoWobbleCycle() {
  SceneObject* base = stackBase.Get();
  if (base == nullptr) return;
  const float x = Random::Range(-wobbleAngleLimit, wobbleAngleLimit);
  const float z = Random::Range(-wobbleAngleLimit, wobbleAngleLimit);
  const float duration = Random::Range(minWobbleDuration, maxWobbleDuration);
  // Tilts about x and z only, leaving the heading at 0; with the default limit of 3, each lies
  // between -3 and 3 degrees.
  Tween::RotateEuler(*base, Vec3{x, 0.0f, z}, duration)
      .SetEase(Ease::InOutQuad)
      .OnComplete([this] { DoWobbleCycle(); });
}

}  // namespace rs
