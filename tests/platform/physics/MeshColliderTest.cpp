/*
 * Tries mesh colliders in a running world: rays measure where a surface lies, and dropped balls or
 * bodies show that it carries them. The expected heights are worked out from each object's
 * position, scale and shape size. Bodies need frames to fall and settle before they are measured,
 * while the rays here are cast straight after a change, with no frame in between.
 */
#include "support/PhysicsFixture.h"

#include "platform/physics/Physics.h"

namespace rs::test {
namespace {

using MeshColliderTest = PhysicsFixture;

TEST_F(MeshColliderTest, ScaledTriangleSurfaceIsWhereItsObjectPutsIt) {
  SceneObject& deck = Make("deck", Vec3{0, 2, 0});
  deck.SetLocalScale({3, 2, 1});
  deck.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Box, Vec3{1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1.4f, 10, 0}, {0, -1, 0}, 20.0f, hit));
  EXPECT_NEAR(hit.point.y, 3.0f, 1e-4f);  // top at 2 + 2 * 0.5
  EXPECT_FALSE(Physics::Raycast({1.6f, 10, 0}, {0, -1, 0}, 20.0f, hit));  // past its scaled half width 1.5
}

TEST_F(MeshColliderTest, TrianglesSetByCodeReplaceTheShapeAndFaultsKeepTheOldOnes) {
  SceneObject& floor = Make("floor");
  auto* mesh = floor.AddComponent<MeshCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));  // no triangles yet: touches nothing
  // The corner order makes both triangles face up: the first has edges (0, 0, 10) and (10, 0, 10),
  // whose cross product is (0, 100, 0).
  ASSERT_TRUE(mesh->SetTriangles({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}));
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
  // Two indices are not a whole triangle, so the call is refused; the count and the ray below show
  // that the earlier square is still in use.
  EXPECT_FALSE(mesh->SetTriangles({{0, 1, 0}}, {0, 0}));
  EXPECT_EQ(mesh->Mesh()->TriangleCount(), 2u);
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));

  SceneObject& ball = Ball("ball", Vec3{0, 2, 0});
  Frames(90);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
}

TEST_F(MeshColliderTest, MeshOnADynamicBodyFallsAsItsHull) {
  Box("floor", Vec3{0, -0.5f, 0}, Vec3{10, 1, 10});
  SceneObject& item = Make("item", Vec3{0, 3, 0});
  item.AddComponent<RigidBody>();
  item.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Box, Vec3{1, 0.5f, 1});  // not convex: an error
  Frames(120);
  // The floor's top is at -0.5 + 0.5 = 0, so the centre rests half the item's height of 0.5 above
  // it.
  EXPECT_NEAR(item.Position().y, 0.25f, 0.03f);  // rests on its hull (margin included)
}

TEST_F(MeshColliderTest, KinematicTrackPieceCarriesTheBallOnItsTriangles) {
  SceneObject& lift = Make("lift", Vec3{0, 0, 0});
  lift.AddComponent<RigidBody>()->SetKinematic(true);
  lift.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Box, Vec3{4, 1, 4});
  SceneObject& ball = Ball("ball", Vec3{0, 1.0f, 0});
  Frames(30);
  // The rise is measured from where the ball really settled, so a small contact offset doesn't
  // count against the result.
  const float resting = ball.Position().y;
  EXPECT_NEAR(resting, 1.0f, 0.02f);
  for (int i = 0; i < 60; ++i) {
    // Sixty steps of 1/60 raise the lift by 1 unit in all, slowly enough for the ball to stay on
    // it.
    lift.Translate({0, 1.0f / 60.0f, 0});
    Frames(1);
  }
  EXPECT_NEAR(ball.Position().y - resting, 1.0f, 0.05f);
}

TEST_F(MeshColliderTest, AHillRisesInAStraightLineToItsCrestAndFallsBack) {
  SceneObject& hill = Make("hill", Vec3{0, 1, 0});
  // The hill is 4 wide, 0.5 thick and 10 long, starts at its object's z and climbs 2 to a crest
  // halfway.
  hill.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Hill, Vec3{4, 0.5f, 10}, 90.0f, 5.0f, 16, 2.0f);
  // Heights of the top along the length, and just past each end nothing.
  const float along[][2] = {{0.1f, 1.04f}, {2.5f, 2.0f}, {5.0f, 3.0f}, {7.5f, 2.0f}, {9.9f, 1.04f}};
  for (const auto& [z, top] : along) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.9f, 10, z}, {0, -1, 0}, 20.0f, hit)) << z;
    // Before the crest the top is 1 + 2 * z / 5, so z = 2.5 gives 2 and z = 0.1 gives 1.04; the
    // far side mirrors it.
    EXPECT_NEAR(hit.point.y, top, 1e-3f) << z;
    ASSERT_TRUE(Physics::Raycast({0, -10, z}, {0, 1, 0}, 20.0f, hit)) << z;
    EXPECT_NEAR(hit.point.y, top - 0.5f, 1e-3f) << z;  // the underside, a thickness below
  }
  RaycastHit miss;
  EXPECT_FALSE(Physics::Raycast({0, 10, 10.1f}, {0, -1, 0}, 20.0f, miss));
  // The half width is 2, so x = 2.1 misses where 1.9 above still hit.
  EXPECT_FALSE(Physics::Raycast({2.1f, 10, 5}, {0, -1, 0}, 20.0f, miss));
}

}  // namespace
}  // namespace rs::test
