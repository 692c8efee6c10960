/*
 * Checks the movable track pieces: an item ignores triggers until it is activated, then each
 * trigger eases its target one step on, by a quarter turn, to the next listed position or
 * rotation, or by turning and moving at once. Activation also pulses the materials of the affected
 * track parts, and Deactivate ends the pulse. Most tests build an item with MakeItem, change its
 * public fields, call Activate and TriggerMovement, and run frames past the end of the step before
 * comparing. The remaining tests cover the game's record of the occupied item and the
 * configuration faults found in a level.
 */
#include "track/MovableItemController.h"

#include "platform/core/AllocationCounter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Ease.h"
#include "support/LevelFixture.h"
#include "support/TweenFixture.h"

#include <algorithm>
#include <vector>

namespace rs::test {
namespace {

constexpr ColorRGBA kDim{0.1f, 0.1f, 0.3f, 1.0f};
constexpr ColorRGBA kBright{1.0f, 0.9f, 0.2f, 1.0f};

class MovableItemTest : public LevelFixture {
 protected:
  // Both pulse colours are set on the game before a test makes an item.
  MovableItemTest() {
    game_->activatedControlEmissionDimColor = kDim;
    game_->activatedControlEmissionBrightColor = kBright;
  }

  /// An item on its own object (a track piece when `part`), moving `target` (itself when null).
  MovableItemController& MakeItem(const char* name, bool part = true, SceneObject* target = nullptr) {
    // Without `part` the holder is a bare object with no TrackPartController, as for a control
    // that only moves something else.
    SceneObject* holder = part ? &MakePart(name, 1, 0, 0).Owner() : engine_.GetScene().CreateObject(name);
    auto* item = holder->AddComponent<MovableItemController>();
    item->target = target != nullptr ? target : holder;
    // Runs one frame so the item has started before the test changes or activates it.
    Frame();
    return *item;
  }
  SceneObject& Marker(const char* name, const Vec3& position, const Vec3& euler = Vec3{0.0f}) {
    SceneObject* marker = engine_.GetScene().CreateObject(name);
    marker->SetPosition(position);
    marker->SetRotation(math::Euler(euler));
    return *marker;
  }
  void Frame() { engine_.RunFrame(kFrame); }
  // The GameManager of this fixture never starts, so the input flag is checked with the game.
  static bool Pulsing(const TrackPartController& part) {
    // Only the first platform mesh is asked, so the part must have at least one.
    return Tween::IsTweening(part.mainPlatformMeshes[0]->GetMaterial());
  }
};

TEST_F(MovableItemTest, ATurnWaitsForActivationThenEasesAQuarterTurnAndFourComeBack) {
  MovableItemController& item = MakeItem("turntable");
  SceneObject& piece = item.Owner();
  const Quat start = math::Euler(0.0f, 30.0f, 0.0f);
  piece.SetRotation(start);

  // Not activated yet, so this trigger must be dropped, not kept for later: the piece is still at
  // its start after half a second.
  item.TriggerMovement();
  Seconds(0.5);
  ExpectSameRotation(piece.Rotation(), start);

  item.Activate();
  item.TriggerMovement();
  // The step lasts 0.25 s (15 frames at 60 per second) and follows InOutQuad: slow, fast, slow.
  std::vector<float> turned;
  // Thirty frames are twice the length of the step, so the samples also show the piece resting at
  // its end.
  for (int frame = 0; frame < 30; ++frame) {
    Frame();
    turned.push_back(math::AngleBetween(piece.Rotation(), start));
  }
  // At 15 frames a step, frames 1 to 14 lie strictly between the ends and frame 15 reaches 90
  // degrees. That gives 14 moving samples, with one more allowed for a step that ends a frame
  // late.
  const auto moving = std::count_if(turned.begin(), turned.end(), [](float a) { return a > 0.01f && a < 89.99f; });
  EXPECT_GE(moving, 14);
  EXPECT_LE(moving, 15);
  const auto firstMoving = std::find_if(turned.begin(), turned.end(), [](float a) { return a > 0.01f; });
  ASSERT_NE(firstMoving, turned.end());
  const float firstStep = *firstMoving, middle = *(firstMoving + 7);
  // InOutQuad at 0.1 is 2 * 0.1 * 0.1 = 0.02, so the first step must stay below 1.8 degrees; a
  // linear turn would already be at 6.
  EXPECT_LT(firstStep, 90.0f * EvaluateEase(Ease::InOutQuad, 1.5f / 15.0f));
  // The eighth moving frame is just past the middle: the ease gives about 0.564 there, or 51
  // degrees. The ball of the curve is steepest here, at about 11 degrees a frame, hence the wide
  // tolerance.
  EXPECT_NEAR(middle, 90.0f * EvaluateEase(Ease::InOutQuad, 8.0f / 15.0f), 7.0f);
  ExpectSameRotation(piece.Rotation(), math::Euler(0.0f, 120.0f, 0.0f));

  // From 120 degrees, three more quarter turns reach 390, which is the starting 30 again. Each
  // wait of 0.3 s outlasts the 0.25 s step, so no trigger arrives during a turn.
  for (int i = 0; i < 3; ++i) {
    item.TriggerMovement();
    Seconds(0.3);
  }
  ExpectSameRotation(piece.Rotation(), start);
}

TEST_F(MovableItemTest, AxesTurnInTheParentsFrame) {
  const struct {
    RotationAxis axis;
    Vec3 expectedEuler;
  } cases[] = {{RotationAxis::Up, {0, 90, 0}}, {RotationAxis::Right, {90, 0, 0}}, {RotationAxis::Forward, {0, 0, 90}}};
  for (const auto& c : cases) {
    MovableItemController& item = MakeItem("piece");
    item.rotationAxis = c.axis;
    item.Activate();
    item.TriggerMovement();
    Seconds(0.3);
    ExpectSameRotation(item.Owner().Rotation(), math::Euler(c.expectedEuler));
  }
  // A value outside the enum falls back to the up axis.
  EXPECT_EQ(MovableItemController::AxisVector(static_cast<RotationAxis>(7)), (Vec3{0, 1, 0}));
}

TEST_F(MovableItemTest, PositionStepsVisitTheListOneTwoZeroOne) {
  SceneObject& platform = *engine_.GetScene().CreateObject("platform");
  // The item sits on its own object and moves the separate platform, so the positions are checked
  // on the platform and not on the item.
  MovableItemController& item = MakeItem("lift", false, &platform);
  item.movementType = MovementType::Position;
  const Vec3 spots[] = {{0, 0, 0}, {0, 3, 0}, {4, 3, 0}};
  for (const Vec3& spot : spots) item.positions.emplace_back(&Marker("spot", spot));
  item.Activate();
  // The index starts at 0, so the first trigger goes to entry 1; after entry 2 it wraps to 0.
  for (int expected : {1, 2, 0, 1}) {
    item.TriggerMovement();
    Seconds(0.3);
    EXPECT_EQ(item.CurrentPositionID(), expected);
    ExpectVecNear(platform.Position(), spots[expected]);
  }
}

TEST_F(MovableItemTest, TransformListTurnsToTheNamedAxisOfTheNextEntryOnly) {
  MovableItemController& item = MakeItem("gate");
  item.rotationMode = RotationMode::TransformList;
  item.rotationAxis = RotationAxis::Up;
  // r1 also has 10 degrees about X, which must be ignored because the axis is Up: the expected
  // rotation is (0, 120, 0).
  item.rotations = {&Marker("r0", {}, {0, 0, 0}), &Marker("r1", {}, {10, 120, 0}), &Marker("r2", {}, {0, 200, 0})};
  item.Activate();
  item.TriggerMovement();
  Seconds(0.3);
  EXPECT_EQ(item.CurrentRotationID(), 1);
  ExpectSameRotation(item.Owner().LocalRotation(), math::Euler(0.0f, 120.0f, 0.0f));
  item.TriggerMovement();
  Seconds(0.3);
  ExpectSameRotation(item.Owner().LocalRotation(), math::Euler(0.0f, 200.0f, 0.0f));
  item.TriggerMovement();
  Seconds(0.3);
  EXPECT_EQ(item.CurrentRotationID(), 0);
  ExpectSameRotation(item.Owner().LocalRotation(), Quat{1, 0, 0, 0});
}

// One trigger starts both parts of the step: the default quarter turn about up, and the move to
// entry 1 of the positions.
TEST_F(MovableItemTest, TurningAndMovingTogetherDoBothInOneStep) {
  MovableItemController& item = MakeItem("both");
  item.movementType = MovementType::RotateAndPosition;
  item.positions = {&Marker("p0", {0, 0, 0}), &Marker("p1", {0, 0, 6})};
  item.Activate();
  item.TriggerMovement();
  Seconds(0.3);
  ExpectVecNear(item.Owner().Position(), {0, 0, 6});
  ExpectSameRotation(item.Owner().Rotation(), math::Euler(0.0f, 90.0f, 0.0f));
}

TEST_F(MovableItemTest, ActivationPulsesTheAffectedPartsAndDeactivationStopsIt) {
  MovableItemController& own = MakeItem("own");
  auto& ownPart = *own.Owner().GetComponent<TrackPartController>();
  own.Activate();
  Seconds(0.1);
  EXPECT_TRUE(own.IsActivated());
  EXPECT_TRUE(Pulsing(ownPart));
  own.Deactivate();
  // Allows time for the pulse to run out; the test asks only that it has ended by then, not that
  // it stops at once.
  Seconds(2.0);
  EXPECT_FALSE(own.IsActivated());
  EXPECT_FALSE(Pulsing(ownPart));

  // A detached control pulses the piece it moves, not itself.
  TrackPartController& far = MakePart("far", 1, 0, 0);
  MovableItemController& control = MakeItem("control", true, &far.Owner());
  control.detachedMode = true;
  // The control has a track part of its own here, so a list holding just `far` shows that its own
  // part is left out.
  ASSERT_EQ(control.AffectedTrackParts().size(), 1u);
  EXPECT_EQ(control.AffectedTrackParts()[0], &far);
}

// The pulse writes each renderer's own material; those are made before the item's first frame,
// so the first activation in play allocates nothing, and they start as what was drawn.
TEST_F(MovableItemTest, TheFirstActivationInPlayAllocatesNothing) {
  // With the counter off, a difference of zero would prove nothing.
  ASSERT_TRUE(AllocationCounter::Enabled());
  MovableItemController& item = MakeItem("piece");
  const auto& renderers = item.Owner().GetComponent<TrackPartController>()->mainPlatformMeshes;
  ASSERT_FALSE(renderers.empty());
  for (const Ref<MeshRenderer>& renderer : renderers) {
    ASSERT_TRUE(renderer->HasMaterialInstance());
    if (const Material* shared = renderer->SharedMaterial()) {
      EXPECT_EQ(renderer->DrawMaterial().color, shared->color);
      EXPECT_EQ(renderer->DrawMaterial().emissionColor, shared->emissionColor);
    }
  }
  // Counting starts after the item and its materials exist, so setup is left out, and it covers
  // both the pulse and what follows Deactivate.
  const uint64_t before = AllocationCounter::Count();
  item.Activate();
  Seconds(0.5);
  item.Deactivate();
  Seconds(0.5);
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

TEST_F(MovableItemTest, AMultiControlContainerPulsesItsDirectPiecesOnly) {
  SceneObject& container = *engine_.GetScene().CreateObject("container");
  container.SetTag("MultiControlContainer");
  TrackPartController& a = MakePart("a", 1, 0, 0);
  TrackPartController& b = MakePart("b", 1, 0, 0);
  TrackPartController& deep = MakePart("deep", 1, 0, 0);
  a.Owner().SetParent(&container);
  b.Owner().SetParent(&container);
  // `deep` hangs under `b`, two levels below the container, so it must not be in the list; the
  // direct children come in the order they were attached.
  deep.Owner().SetParent(&b.Owner());
  MovableItemController& control = MakeItem("control", false, &container);
  control.detachedMode = true;
  EXPECT_EQ(control.AffectedTrackParts(), (std::vector<TrackPartController*>{&a, &b}));

  // A target that is neither a piece nor a container pulses nothing.
  container.SetTag("Untagged");
  EXPECT_TRUE(control.AffectedTrackParts().empty());
}

// The ball can enter b's zone before it leaves a's. Leaving a must then not clear the record,
// which already names b; only leaving b empties it.
TEST_F(MovableItemTest, LeavingOneNearZoneKeepsTheOtherOccupiedItem) {
  MovableItemController& a = MakeItem("a");
  MovableItemController& b = MakeItem("b");
  game_->OnPlayerEnteredMovableItem(&a);
  game_->OnPlayerEnteredMovableItem(&b);
  game_->OnPlayerLeftMovableItem(&a);
  EXPECT_EQ(game_->occupiedMovableItem.Get(), &b);
  game_->OnPlayerLeftMovableItem(&b);
  EXPECT_EQ(game_->occupiedMovableItem.Get(), nullptr);
}

// FindConfigurationFault searches below the given root and reports the object's path and the field
// at fault. The test breaks the same item in three ways, and a root without movable items gives no
// fault.
TEST_F(MovableItemTest, MissingTargetsAndListsAreFaultsOfTheLevelAndStepsSkipThem) {
  SceneObject& root = *engine_.GetScene().CreateObject("LevelRoot");
  EXPECT_EQ(MovableItemController::FindConfigurationFault(root), "");
  MovableItemController& lift = MakeItem("lift", false);
  lift.Owner().SetParent(&root);
  lift.movementType = MovementType::Position;
  EXPECT_EQ(MovableItemController::FindConfigurationFault(root),
            "/LevelRoot/lift: MovableItemController.positions is empty, but its movementType moves it");
  lift.Activate();
  lift.TriggerMovement();  // logs and skips, never indexes an empty list
  EXPECT_EQ(lift.CurrentPositionID(), 0);
  lift.movementType = MovementType::Rotate;
  lift.rotationMode = RotationMode::TransformList;
  EXPECT_NE(MovableItemController::FindConfigurationFault(root).find("rotations is empty"), std::string::npos);
  // The rotations list is still empty at this point, yet the missing target has to be reported.
  lift.target.Reset();
  EXPECT_NE(MovableItemController::FindConfigurationFault(root).find("target names no object"), std::string::npos);
}

}  // namespace
}  // namespace rs::test
