// A level's track made ahead of its load, a piece per idle frame, and found made by the load.

#include "level/LevelPreparation.h"

#include "game/GameBootstrap.h"
#include "level/TrackMeshBuilder.h"
#include "platform/data/ContentLibrary.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/PhysicsFixture.h"

#include <cstdlib>

namespace rs::test {
namespace {

// Lengths no other test sweeps, so nothing of this track is made before the test.
constexpr const char* kLevel = R"({
 "object": {"name": "Ahead", "components": [{"type": "LevelController"}]},
 "start": {"position": [0, 10, 0]},
 "track": [
  {"kind": "straight", "length": 7.25, "slope": -0.1},
  {"kind": "curve", "angle": 45, "radius": 21.5, "slope": -0.05},
  {"kind": "straight", "length": 9.75}]})";

// Uses the physics fixture rather than a booted game, so no level load can make the track first
// and hide a preparation that did nothing.
class LevelPreparationTest : public PhysicsFixture {
 protected:
  LevelPreparationTest()
      : library_(std::getenv("ROLLSTACK_CONTENT") != nullptr ? std::getenv("ROLLSTACK_CONTENT") : "content") {
    // Registration comes before any parsing, because the level text names its components by type.
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterGameComponents();
    ContentLibrary::SetCurrent(&library_);
  }
  // The current library is a global pointer to a member of this fixture, so it is reset before
  // that member is destroyed.
  ~LevelPreparationTest() override { ContentLibrary::SetCurrent(nullptr); }

  ContentLibrary library_;
};

TEST_F(LevelPreparationTest, TheTrackIsMadeAheadPieceByPieceOnceAndTheLoadFindsItMade) {
  std::string error;
  std::unique_ptr<Template> level = library_.ParseTemplate("ahead.json", kLevel, error);
  ASSERT_NE(level, nullptr) << error;
  std::vector<const TrackMeshBuilder*> builders;
  level->Root().GetComponentsInChildren<const TrackMeshBuilder>(builders, true);
  ASSERT_FALSE(builders.empty());

  LevelPreparation preparation;
  preparation.Begin(*level);
  // Counts only the calls that report more to do. The cap of 1000 turns a preparation that never
  // ends into a failed check instead of a hang.
  int steps = 0;
  while (preparation.Step() && steps < 1000) ++steps;
  EXPECT_GT(steps, 0);
  EXPECT_LT(steps, 1000);
  EXPECT_FALSE(preparation.Pending());
  for (const TrackMeshBuilder* builder : builders) {
    // True on a single call means that nothing was left to build for this piece.
    EXPECT_TRUE(builder->PrepareCollider()) << builder->Owner().Name() << ": its collider's structure is whole";
  }
  // Beginning again with the same template must find it done, so the first step already returns
  // false.
  preparation.Begin(*level);
  EXPECT_FALSE(preparation.Step()) << "a level prepared in full is not walked again";

  SceneObject* root = GetScene().Instantiate(*level);
  ASSERT_NE(root, nullptr);
  std::vector<MeshCollider*> colliders;
  root->GetComponentsInChildren<MeshCollider>(colliders, true);
  ASSERT_FALSE(colliders.empty());
  for (MeshCollider* collider : colliders) {
    ASSERT_NE(collider->Mesh(), nullptr);
    // The instance is new, but its colliders' meshes must already have their structure, which
    // shows that the work on the template carried over to the load.
    EXPECT_TRUE(collider->Mesh()->PrepareForColliders()) << "the load's colliders use the structure made ahead";
  }
}

TEST_F(LevelPreparationTest, ClearingLeavesTheRestToTheLoad) {
  std::string error;
  std::unique_ptr<Template> level = library_.ParseTemplate("ahead.json", kLevel, error);
  ASSERT_NE(level, nullptr) << error;
  LevelPreparation preparation;
  // Begin alone makes work pending, without a step. Clear then drops it, and a later Step must
  // report nothing to do rather than carry on with the old level.
  preparation.Begin(*level);
  EXPECT_TRUE(preparation.Pending());
  preparation.Clear();
  EXPECT_FALSE(preparation.Pending());
  EXPECT_FALSE(preparation.Step());
}

}  // namespace
}  // namespace rs::test
