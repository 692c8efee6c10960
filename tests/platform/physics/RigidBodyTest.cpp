/*
 * Checks how rigid bodies move by comparing them with values worked out by hand at 60 steps a
 * second, so Frames(60) is one second. The tests make objects with the fixture's Box, Ball and
 * Make, set up the ball through Body, step with Frames, then read the object's transform and the
 * body's velocities. Rolling, axis freezing and force modes are parameterised, with one test body
 * run over several cases. The remaining tests cover gravity, drag, the spin limit, kinematic
 * bodies, teleports, scale and deactivation.
 */
#include "support/PhysicsFixture.h"

#include "platform/physics/CollisionMesh.h"

#include <cmath>

namespace rs::test {
namespace {

// Used both to build the slopes and to work out the expected acceleration, so the two stay in step
// when it changes.
constexpr float kSlopeDegrees = 20.0f;

// The same inclined plane made in three ways, so one set of expectations tests box, procedural
// mesh and triangle mesh contacts.
enum class SlopeKind { Box, Wedge, TriangleGrid };

// A flat grid of unit quads: many internal edges for the ball to roll over.
std::shared_ptr<const CollisionMesh> Grid(int columns, int rows) {
  // Vertices are stored row by row along X and centred on the origin. A 6 by 60 grid has 7 * 61 =
  // 427 vertices and 720 triangles.
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  for (int z = 0; z <= rows; ++z) {
    for (int x = 0; x <= columns; ++x) {
      vertices.push_back({static_cast<float>(x) - columns * 0.5f, 0.0f, static_cast<float>(z) - rows * 0.5f});
    }
  }
  for (int z = 0; z < rows; ++z) {
    for (int x = 0; x < columns; ++x) {
      // A row holds columns + 1 vertices. With 6 columns, the quad at x = 2, z = 1 has a = 9, b =
      // 10, c = 16 and d = 17.
      const uint32_t a = static_cast<uint32_t>(z * (columns + 1) + x);
      const uint32_t b = a + 1;
      const uint32_t c = a + static_cast<uint32_t>(columns + 1);
      const uint32_t d = c + 1;
      // Both triangles are wound so that their normals point up: for the first, (c - a) x (b - a)
      // = (0,0,1) x (1,0,0) = (0,1,0). Swapping two indices would turn a face downwards.
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  std::string error;
  return CollisionMesh::Create(std::move(vertices), std::move(indices), error);
}

class RollingTest : public PhysicsFixture, public ::testing::WithParamInterface<SlopeKind> {
 protected:
  // The normal and downhill are unit vectors at right angles, so the test can place the ball and
  // measure its height with plain dot products.
  struct Slope {
    Vec3 point;   // on the surface
    Vec3 normal;  // up out of the surface
    Vec3 downhill;
  };

  // Builds the slope, descending at kSlopeDegrees, and returns its surface plane.
  Slope BuildSlope(SlopeKind kind) {
    const Quat tilt = math::Euler(kSlopeDegrees, 0.0f, 0.0f);  // tips forward (+Z) down
    switch (kind) {
      case SlopeKind::Box:
        Box("slope", Vec3{0.0f}, Vec3{6.0f, 1.0f, 60.0f}, false, tilt);
        // The plane passes through the middle of the box's top face, half its height of 1 above
        // the centre, turned with the box.
        return {tilt * Vec3{0, 0.5f, 0}, tilt * math::kUp, tilt * math::kForward};
      case SlopeKind::Wedge: {
        // The ramp rises along +Z, so it descends towards -Z.
        const float length = 60.0f;
        // A length of 60 at 20 degrees gives a height of about 21.8.
        const float height = length * std::tan(kSlopeDegrees * math::kDegToRad);
        SceneObject& o = Make("slope");
        o.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Wedge, Vec3{6.0f, height, length});
        // The surface climbs along (0, height, length); this vector is perpendicular to it and
        // points up.
        const Vec3 normal = glm::normalize(Vec3{0.0f, length, -height});
        // The wedge is centred on its object, so its sloping face passes through the origin.
        return {Vec3{0.0f}, normal, glm::normalize(Vec3{0.0f, -height, -length})};
      }
      case SlopeKind::TriangleGrid: {
        SceneObject& o = Make("slope");
        o.SetRotation(tilt);
        o.AddComponent<MeshCollider>()->SetMesh(Grid(6, 60));
        return {Vec3{0.0f}, tilt * math::kUp, tilt * math::kForward};
      }
    }
    return {};
  }
};

TEST_P(RollingTest, BallRollsDownTheSlopeOnItsSurfaceAndSpeedsUp) {
  const Slope slope = BuildSlope(GetParam());
  const float radius = 0.5f;
  // Starts 20 units uphill of the middle, with the centre one radius off the plane, so the ball
  // touches the surface from the first frame.
  SceneObject& ball = Ball("ball", slope.point - slope.downhill * 20.0f + slope.normal * radius, radius);
  RigidBody& body = Body(ball);
  body.SetMaxAngularVelocity(50.0f);  // the default 7 would hold a ball of radius 0.5 below 3.5

  float worstGap = 0.0f;
  float speedAfterOneSecond = 0.0f;
  for (int frame = 1; frame <= 120; ++frame) {
    Frames(1);
    // Signed distance of the ball's centre from the plane; it equals the radius while the ball
    // just touches. Sinking and hopping both add to worstGap.
    const float height = glm::dot(ball.Position() - slope.point, slope.normal);
    worstGap = std::max(worstGap, std::fabs(height - radius));
    if (frame == 60) speedAfterOneSecond = glm::length(body.Velocity());
  }
  // With an acceleration of about 2.4, the speed is near 4.8 here and the spin near 9.6, which the
  // default limit of 7 would have cut.
  const float speedAfterTwoSeconds = glm::length(body.Velocity());

  // Rolling without slipping: a = 5/7 g sin(slope), the solid ball's moment of inertia at work.
  const float expected = 5.0f / 7.0f * 9.81f * std::sin(kSlopeDegrees * math::kDegToRad);
  EXPECT_NEAR(speedAfterOneSecond, expected, 0.08f * expected);
  EXPECT_GT(speedAfterTwoSeconds, 1.8f * speedAfterOneSecond);
  // Allows the velocity to stray about 8 degrees from straight downhill, since cos 8 is roughly
  // 0.99.
  EXPECT_GT(glm::dot(body.Velocity(), slope.downhill), 0.99f * speedAfterTwoSeconds);
  // Stays on the surface: no sinking in, no hops over the seams of a triangle surface.
  EXPECT_LT(worstGap, 0.02f);
  // And it turns: the spin matches the speed over the radius.
  EXPECT_NEAR(glm::length(body.AngularVelocity()), speedAfterTwoSeconds / radius, 0.05f * speedAfterTwoSeconds / radius);
}

// GoogleTest builds test names from the returned strings, so they must be unique and use only
// characters it accepts in a name.
INSTANTIATE_TEST_SUITE_P(Slopes, RollingTest,
                         ::testing::Values(SlopeKind::Box, SlopeKind::Wedge, SlopeKind::TriangleGrid),
                         [](const auto& info) {
                           switch (info.param) {
                             case SlopeKind::Box: return std::string("Box");
                             case SlopeKind::Wedge: return std::string("Wedge");
                             case SlopeKind::TriangleGrid: return std::string("TriangleGrid");
                           }
                           return std::string();
                         });

using RigidBodyTest = PhysicsFixture;

struct FreezeCase {
  const char* name;
  bool x, y, z;
};

class FreezeTest : public PhysicsFixture, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldWhileTheOthersMove) {
  const FreezeCase c = GetParam();
  // Thrown onto a tilted floor, so gravity, the throw and the floor's push all try every axis.
  Box("floor", Vec3{0, -2, 0}, Vec3{20, 1, 20}, false, math::Euler(15, 0, 15));
  SceneObject& ball = Ball("ball", Vec3{0, 0, 0});
  RigidBody& body = Body(ball);
  // The velocity is set before the freeze, so a frozen axis already has speed when it is locked
  // and has to lose it.
  body.SetVelocity({2, 3, -1.5f});
  body.SetFreezePosition(c.x, c.y, c.z);
  const Vec3 start = ball.Position();
  Frames(90);
  const Vec3 end = ball.Position();
  const bool frozen[3] = {c.x, c.y, c.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (frozen[axis]) {
      // Compared exactly: a frozen axis must not pick up even a rounding-sized drift from gravity
      // or contacts.
      EXPECT_EQ(end[axis], start[axis]) << "axis " << axis;
      EXPECT_EQ(body.Velocity()[axis], 0.0f) << "axis " << axis;
    } else {
      EXPECT_GT(std::fabs(end[axis] - start[axis]), 0.1f) << "axis " << axis;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, FreezeTest,
                         ::testing::Values(FreezeCase{"X", true, false, false}, FreezeCase{"Y", false, true, false},
                                           FreezeCase{"Z", false, false, true}, FreezeCase{"XZ", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, FreezingXZOnASlopeLetsTheBallOnlySettleStraightDown) {
  Box("slope", Vec3{0, -1, 0}, Vec3{10, 1, 10}, false, math::Euler(25, 0, 0));
  SceneObject& ball = Ball("ball", Vec3{0, 1, 0});
  Body(ball).SetFreezePosition(true, false, true);
  // Two seconds are enough for the centre to drop from y = 1 to about 0.103, which is -1 + 1 / cos
  // 25.
  Frames(120);
  EXPECT_EQ(ball.Position().x, 0.0f);
  EXPECT_EQ(ball.Position().z, 0.0f);
  // It fell onto the slope and rests on it: touching a 25 degree surface, its centre stands
  // (box half height + radius) / cos 25 above the box's centre.
  EXPECT_NEAR(ball.Position().y, -1.0f + 1.0f / std::cos(25.0f * math::kDegToRad), 0.01f);
  EXPECT_NEAR(Body(ball).Velocity().y, 0.0f, 0.05f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one step, pushing 6 along +X a body of mass 2
};

class ForceTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, EachModeChangesTheVelocityByItsRule) {
  SceneObject& ball = Ball("ball", Vec3{0});
  RigidBody& body = Body(ball);
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  body.SetMass(2.0f);
  // The push is given before the step and the velocity is read after it, so modes that act over
  // time have had exactly one step of 1/60.
  body.AddForce({6, 0, 0}, GetParam().mode);
  Frames(1);
  EXPECT_NEAR(body.Velocity().x, GetParam().expectedSpeed, 1e-4f);
  EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
}

// Force and Impulse divide by the mass of 2; Force and Acceleration are also scaled by the step.
// The push of 6 therefore gives 0.05, 0.1, 3 and 6.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 6.0f / 2.0f / 60.0f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 6.0f / 60.0f},
                      ForceCase{"Impulse", ForceMode::Impulse, 3.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 6.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, GravityPullsOnlyBodiesThatUseIt) {
  SceneObject& falling = Ball("falling", Vec3{0, 10, 0});
  SceneObject& floating = Ball("floating", Vec3{5, 10, 0});
  Body(floating).SetUseGravity(false);
  Frames(60);
  EXPECT_NEAR(Body(falling).Velocity().y, -9.81f, 0.01f);
  EXPECT_EQ(floating.Position(), (Vec3{5, 10, 0}));

  // Changing gravity on the running world must reach a body that starts using it afterwards: 4 *
  // 0.5 s = 2 along Z, with nothing left of the old pull along Y.
  world_.SetGravity({0, 0, 4});
  Body(floating).SetUseGravity(true);
  Frames(30);
  EXPECT_NEAR(Body(floating).Velocity().z, 2.0f, 0.01f);
  EXPECT_NEAR(Body(floating).Velocity().y, 0.0f, 1e-5f);
}

TEST_F(RigidBodyTest, DragSlowsByOnePlusDragTimesTheStepEachStep) {
  SceneObject& ball = Ball("ball", Vec3{0});
  RigidBody& body = Body(ball);
  body.SetUseGravity(false);
  body.SetDrag(2.0f);
  body.SetVelocity({10, 0, 0});
  Frames(30);
  // Each step divides the speed by 1 + 2/60, leaving about 3.74 after thirty. Smooth exponential
  // decay would give 3.68, which the tolerance rules out.
  EXPECT_NEAR(body.Velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f / 60.0f), 30.0f), 0.01f);
}

TEST_F(RigidBodyTest, AngularSpeedIsHeldToTheMaximum) {
  SceneObject& ball = Ball("ball", Vec3{0});
  RigidBody& body = Body(ball);
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  body.SetAngularVelocity({0, 0, 30});
  // No frame has run yet, so the limit must be applied by the setter itself.
  EXPECT_NEAR(glm::length(body.AngularVelocity()), 7.0f, 1e-4f);  // the default maximum
  body.SetMaxAngularVelocity(50.0f);
  body.SetAngularVelocity({0, 0, 30});
  Frames(5);
  EXPECT_NEAR(body.AngularVelocity().z, 30.0f, 1e-3f);
  // Lowering the limit must cut the present spin at once, from 30 to 10, without waiting for a
  // step.
  body.SetMaxAngularVelocity(10.0f);
  EXPECT_NEAR(glm::length(body.AngularVelocity()), 10.0f, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicBodyStopsWhereItIsAndFollowsItsTransform) {
  SceneObject& ball = Ball("ball", Vec3{0, 10, 0});
  RigidBody& body = Body(ball);
  body.SetVelocity({3, 0, 0});
  Frames(10);
  body.SetKinematic(true);
  const Vec3 stopped = ball.Position();
  Frames(30);
  EXPECT_EQ(ball.Position(), stopped);
  EXPECT_EQ(body.Velocity(), Vec3{0.0f});
  // If this were stored, the body would set off at 5 along X once dynamic again; the last check of
  // this test would catch it.
  body.SetVelocity({5, 5, 5});  // ignored
  ball.SetPosition({1, 2, 3});
  Frames(5);
  EXPECT_EQ(ball.Position(), (Vec3{1, 2, 3}));

  // Made dynamic again it starts from rest and falls.
  body.SetKinematic(false);
  Frames(1);
  EXPECT_LT(body.Velocity().y, 0.0f);
  EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-5f);
}

TEST_F(RigidBodyTest, KinematicPlatformMovedByCodeCarriesTheBallUp) {
  SceneObject& platform = Make("platform", Vec3{0, 0, 0});
  platform.AddComponent<RigidBody>()->SetKinematic(true);
  platform.AddComponent<BoxCollider>()->SetSize({4, 1, 4});
  SceneObject& ball = Ball("ball", Vec3{0, 1.0f, 0});
  Frames(30);
  // Measured after settling, so that a small resting offset cancels out of the comparison below.
  const float resting = ball.Position().y;
  for (int i = 0; i < 60; ++i) {
    // Sixty moves of 2/60 lift the platform by 2 units in one second.
    platform.Translate({0, 2.0f / 60.0f, 0});
    Frames(1);
  }
  EXPECT_NEAR(ball.Position().y - resting, 2.0f, 0.05f);
  EXPECT_NEAR(ball.Position().x, 0.0f, 1e-3f);
}

// A kinematic body with only a trigger stays out of Bullet's world; its first solid collider, or
// being made dynamic, brings it in.
TEST_F(RigidBodyTest, KinematicBodyWithOnlyATriggerJoinsTheWorldWhenItCanTouch) {
  SceneObject& platform = Make("platform", Vec3{0, 0, 0});
  RigidBody& body = *platform.AddComponent<RigidBody>();
  body.SetKinematic(true);
  SceneObject& zone = Make("zone", Vec3{0, 0, 0}, &platform);
  zone.AddComponent<SphereCollider>()->SetTrigger(true);
  SceneObject& ball = Ball("ball", Vec3{0, 1.0f, 0});
  Frames(60);
  // After a second of free fall the ball is near y = -4, well past the platform.
  EXPECT_LT(ball.Position().y, -1.0f) << "a trigger holds nothing up";

  // The velocity is cleared along with the move, because a teleport alone would leave the ball
  // falling at nearly 10.
  ball.SetPosition({0, 1.0f, 0});
  Body(ball).SetVelocity(Vec3{0.0f});
  // The solid collider arrives while the body is already kinematic. Its top is at 0.5, so the ball
  // of radius 0.5 rests at 1.
  platform.AddComponent<BoxCollider>()->SetSize({4, 1, 4});
  Frames(30);
  const float resting = ball.Position().y;
  EXPECT_NEAR(resting, 1.0f, 0.05f);
  for (int i = 0; i < 60; ++i) {
    platform.Translate({0, 2.0f / 60.0f, 0});
    Frames(1);
  }
  EXPECT_NEAR(ball.Position().y - resting, 2.0f, 0.05f);

  SceneObject& crate = Make("crate", Vec3{10, 5, 0});
  RigidBody& crateBody = *crate.AddComponent<RigidBody>();
  crateBody.SetKinematic(true);
  SceneObject& crateZone = Make("crateZone", Vec3{10, 5, 0}, &crate);
  crateZone.AddComponent<SphereCollider>()->SetTrigger(true);
  Frames(5);
  // The second way in: the crate gains no solid collider and only stops being kinematic. Half a
  // second of fall takes it from 5 to about 3.7.
  crateBody.SetKinematic(false);
  Frames(30);
  EXPECT_LT(crate.Position().y, 4.0f) << "made dynamic, it falls";
}

TEST_F(RigidBodyTest, SettingTheTransformTeleportsAndKeepsTheVelocity) {
  SceneObject& ball = Ball("ball", Vec3{0, 0, 0});
  RigidBody& body = Body(ball);
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Frames(10);
  ball.SetPosition({0, 50, 0});
  Frames(1);
  EXPECT_NEAR(ball.Position().y, 50.0f, 1e-5f);
  // The jump put x back to 0, so only the single step after it shows: 1/60 at a speed of 1.
  EXPECT_NEAR(ball.Position().x, 1.0f / 60.0f, 1e-5f);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);

  body.SetPosition({7, 7, 7});  // the body's own setter moves the object too
  // Checked with no frame in between, so the object must move at the time of the call.
  EXPECT_EQ(ball.Position(), (Vec3{7, 7, 7}));
  EXPECT_EQ(body.Position(), (Vec3{7, 7, 7}));
}

TEST_F(RigidBodyTest, ObjectScaleScalesTheShapes) {
  // The floor's top is at y = 0, so the ball's resting height is simply its radius.
  Box("floor", Vec3{0, -0.5f, 0}, Vec3{20, 1, 20});
  SceneObject& ball = Ball("ball", Vec3{0, 3, 0}, 0.5f);
  // The scale changes after the collider exists, so the shape has to follow it: 0.5 * 2 = 1.
  ball.SetLocalScale(Vec3{2.0f});
  Frames(120);
  EXPECT_NEAR(ball.Position().y, 1.0f, 0.02f);  // rests on its scaled radius of 1
}

TEST_F(RigidBodyTest, DeactivatedBodyKeepsItsMotionForWhenItReturns) {
  SceneObject& ball = Ball("ball", Vec3{0});
  RigidBody& body = Body(ball);
  body.SetUseGravity(false);
  body.SetVelocity({2, 0, 0});
  Frames(5);
  ball.SetActive(false);
  const Vec3 parked = ball.Position();
  Frames(10);
  EXPECT_EQ(ball.Position(), parked);
  // An inactive object's body leaves the world altogether instead of staying in it asleep.
  EXPECT_EQ(world_.BodyCount(), 0u);
  ball.SetActive(true);
  Frames(6);
  EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-5f);
  // Six steps at speed 2 cover 6 * 2/60 = 0.2, so motion resumes from the parked position with no
  // jump for the frames spent away.
  EXPECT_NEAR(ball.Position().x, parked.x + 0.2f, 1e-4f);
}

}  // namespace
}  // namespace rs::test
