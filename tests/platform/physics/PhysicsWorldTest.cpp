/*
 * Checks the physics world as a whole: raycasts, repeatable results, allocation while stepping,
 * debug lines, and how the world, the engine and the components outlive one another. The fixture
 * tests place objects, step with Frames and look at the outcome, while the others build their own
 * Engine and PhysicsWorld to control when each is added and destroyed. BuildBusyScene is shared by
 * the determinism test, which runs it through RunBusyScene, and by the first allocation test. A
 * world must be taken out of its engine with RemoveSystem before it is destroyed.
 */
#include "support/PhysicsFixture.h"

#include "platform/core/AllocationCounter.h"
#include "platform/core/Random.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

#include <cstring>
#include <memory>

namespace rs::test {
namespace {

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, RaycastHitsTheNearestSolidAndSkipsTriggersAndIgnoredLayers) {
  Box("mist", Vec3{2, 0, 0}, Vec3{1}, true);     // a trigger: never hit
  SceneObject& glass = Box("glass", Vec3{5, 0, 0}, Vec3{1});
  SceneObject& wall = Box("wall", Vec3{8, 0, 0}, Vec3{1});
  // With the glass on this layer, the default mask lets the ray through to the wall, whose near
  // face is at 8 - 0.5 = 7.5.
  glass.GetComponent<BoxCollider>()->SetLayer(kIgnoreRaycastLayer);

  RaycastHit hit;
  // The direction has length 3, yet the distance comes back as 7.5 and not 2.5: it is measured in
  // world units, not in multiples of the direction.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {3, 0, 0}, kInfiniteDistance, hit));  // direction need not be unit
  EXPECT_EQ(hit.collider.Get(), wall.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 7.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit.Body(), nullptr);

  // An explicit mask replaces the default one, so the glass now stops the ray at 5 - 0.5 = 4.5.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, kAllLayers));
  EXPECT_EQ(hit.collider.Get(), glass.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

  // The mask holds one bit per layer number, so this ray can hit that single layer.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, 1u << kIgnoreRaycastLayer));
  EXPECT_EQ(hit.collider.Get(), glass.GetComponent<BoxCollider>());

  const RaycastHit before = hit;
  // These three use the default mask again, so the glass at 4.5 does not count and the wall at 7.5
  // lies beyond the 7.0 limit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 7.0f, hit));       // too short for the wall
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100.0f, hit));      // nothing above
  EXPECT_FALSE(Physics::Raycast({8, 0, 0}, {1, 0, 0}, 100.0f, hit));      // starts inside the wall
  EXPECT_EQ(hit.collider.Get(), before.collider.Get());                   // misses leave `hit` alone
}

TEST_F(PhysicsWorldTest, RaycastFindsBodiesMeshesAndFarAwayThingsPrecisely) {
  // The top face is at -5000 + 0.5 = -4999.5, which is 5099.5 below a ray starting at y = 100.
  // Floats near 5000 are about 0.0005 apart, hence the looser 1e-2 tolerance below.
  SceneObject& far = Box("far", Vec3{0, -5000, 0}, Vec3{10, 1, 10});
  SceneObject& ramp = Make("ramp", Vec3{20, 0, 0});
  ramp.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Wedge, {4, 2, 4});
  SceneObject& ball = Ball("ball", Vec3{-20, 0, 0}, 1.0f);
  Body(ball).SetUseGravity(false);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 100, 0}, {0, -1, 0}, kInfiniteDistance, hit));
  EXPECT_EQ(hit.collider.Get(), far.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, -4999.5f, 1e-2f);
  EXPECT_NEAR(hit.distance, 5099.5f, 1e-2f);

  // The ramp's top rises along +Z from y = -1 to y = 1, so above its middle it is at 0.
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 50.0f, hit));
  EXPECT_EQ(hit.collider->Owner().Name(), "ramp");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  // The surface climbs 2 over a run of 4, along (0, 2, 4). The vector (0, 4, -2) is perpendicular
  // to that, since 2 * 4 - 4 * 2 = 0, and its unit y is about 0.894.
  EXPECT_NEAR(hit.normal.y, glm::normalize(Vec3{0, 4, -2}).y, 1e-4f);

  ASSERT_TRUE(Physics::Raycast({-20, 10, 0}, {0, -1, 0}, 50.0f, hit));
  EXPECT_EQ(hit.Body(), &Body(ball));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

// A little world with rolling, falling, stacking and triggers, placed from a seed.
void BuildBusyScene(Scene& scene) {
  // Seeding here makes each build draw the same numbers. The draws form one sequence, so adding,
  // removing or reordering one moves the objects placed after it.
  Random::Seed(1234);
  SceneObject* slope = scene.CreateObject("slope");
  slope->SetRotation(math::Euler(15, 0, 5));
  slope->AddComponent<BoxCollider>()->SetSize({12, 1, 30});
  SceneObject* ramp = scene.CreateObject("ramp");
  ramp->SetPosition({0, -4, 18});
  ramp->AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::CurvedStrip, {6, 1, 1}, 60.0f, 10.0f, 12);
  for (int i = 0; i < 12; ++i) {
    SceneObject* o = scene.CreateObject("item");
    o->SetPosition({Random::Range(-4.0f, 4.0f), Random::Range(2.0f, 8.0f), Random::Range(-10.0f, 5.0f)});
    o->SetRotation(math::Euler(Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0.0f));
    o->AddComponent<RigidBody>()->SetMass(Random::Range(0.5f, 3.0f));
    // Cycles through the shapes, giving four spheres, four boxes and four capsules among the
    // twelve items.
    if (i % 3 == 0) {
      o->AddComponent<SphereCollider>();
    } else if (i % 3 == 1) {
      o->AddComponent<BoxCollider>()->SetSize({0.8f, 0.6f, 1.0f});
    } else {
      o->AddComponent<CapsuleCollider>()->SetHeight(1.5f);
    }
    SceneObject* gate = scene.CreateObject("gate");
    gate->SetPosition({Random::Range(-4.0f, 4.0f), 0.5f, Random::Range(-10.0f, 10.0f)});
    gate->AddComponent<BoxCollider>()->SetTrigger(true);
  }
}

// Builds a fresh engine and world, runs the scene and returns seven floats per body: position,
// then rotation. With zero frames it returns the poses the items were spawned with.
std::vector<float> RunBusyScene(int frames) {
  Engine engine;
  PhysicsWorld world;
  engine.AddSystem(&world);
  BuildBusyScene(engine.GetScene());
  engine.RunFrames(frames, 1.0 / 60.0);
  std::vector<float> poses;
  std::vector<RigidBody*> bodies;
  engine.GetScene().Root().GetComponentsInChildren<RigidBody>(bodies);
  for (RigidBody* b : bodies) {
    const Vec3 p = b->Owner().Position();
    const Quat q = b->Owner().Rotation();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  // Locals are destroyed in reverse order, so the world goes before the engine. It has to be
  // unregistered first, or the engine would be left with a pointer to a dead system.
  engine.RemoveSystem(&world);
  return poses;
}

TEST(PhysicsDeterminismTest, SameSceneTwiceGivesBitIdenticalPoses) {
  const std::vector<float> first = RunBusyScene(240);
  const std::vector<float> second = RunBusyScene(240);
  ASSERT_EQ(first.size(), second.size());
  // Twelve items with seven floats each make 84. This also keeps the byte comparison from passing
  // on two empty lists.
  ASSERT_EQ(first.size(), 12u * 7u);
  // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 counts as a
  // difference.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And the scene did something: the items have left their spawn heights.
  const std::vector<float> start = RunBusyScene(0);
  EXPECT_NE(std::memcmp(first.data(), start.data(), first.size() * sizeof(float)), 0);
}

TEST_F(PhysicsWorldTest, SteppingAllocatesNothingOnceTheSceneIsBuilt) {
  if (!AllocationCounter::Enabled()) GTEST_SKIP() << "operator new is not counted in this binary";
  BuildBusyScene(GetScene());
  SceneObject& ball = Ball("ball", Vec3{0, 3, -12});
  Probe(ball);  // callbacks are delivered (and logged) during warm-up only
  Frames(120);
  // The probe's log grows with each callback, so it is switched off before counting starts;
  // otherwise its own allocations would be charged to the physics step.
  ball.GetComponent<PhysicsProbe>()->SetEnabled(false);
  const uint64_t before = AllocationCounter::Count();
  Frames(120);
  EXPECT_EQ(AllocationCounter::Count(), before);
}

// Steps that drop away, gaps that catch the ball, pickups: colliders go in and out of the world in
// play. Bullet's shapes, objects and broadphase nodes for them come from its own kept blocks.
TEST_F(PhysicsWorldTest, CollidersSwitchedOnAndOffInPlayAllocateNothing) {
  // Fails where the counter is off, unlike the test above, which skips. Without counting, the
  // comparison at the end would hold whatever the code did.
  ASSERT_TRUE(AllocationCounter::Enabled());
  // A calm scene: a busier one keeps meeting more contacts than ever, and Bullet's solver grows
  // its arrays to each new peak.
  Box("floor", Vec3{0, -1, 0}, Vec3{8, 1, 40});
  SceneObject& ball = Ball("ball", Vec3{0, 0, -12});
  Body(ball).SetVelocity({0, 0, 1});
  SceneObject& step = Box("step", Vec3{0, 0.5f, -9}, Vec3{3, 0.3f, 2});
  SceneObject& gap = Box("gap", Vec3{0, 0, -5}, Vec3{3, 2, 1}, true);
  SceneObject& pickup = Make("pickup", Vec3{0, 0, -1});
  pickup.AddComponent<SphereCollider>()->SetTrigger(true);
  SceneObject& ramp = Make("ramp", Vec3{0, -2, 4});
  ramp.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Wedge, {3, 1, 3});
  SceneObject& carried = Make("carried", Vec3{0, 0.6f, 0}, &ball);
  carried.AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
  // A solid box, a trigger box, a trigger sphere, a mesh, and a collider that belongs to the
  // ball's body.
  SceneObject* switched[] = {&step, &gap, &pickup, &ramp, &carried};
  // Frames run after both the removal and the return, so the world steps in each state before the
  // next switch.
  const auto cycle = [&] {
    for (SceneObject* o : switched) o->SetActive(false);
    Frames(2);
    for (SceneObject* o : switched) o->SetActive(true);
    Frames(2);
  };
  Frames(30);
  // One uncounted cycle lets storage grow to what switching needs; the ten that follow must reuse
  // it.
  cycle();
  const uint64_t before = AllocationCounter::Count();
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  // A cycle ends with everything switched on, so the step must be back in the world and the
  // carried box attached to the ball's body again.
  EXPECT_TRUE(step.GetComponent<BoxCollider>()->InWorld());
  EXPECT_EQ(carried.GetComponent<BoxCollider>()->AttachedBody(), ball.GetComponent<RigidBody>());
}

TEST_F(PhysicsWorldTest, DebugViewOutlinesEveryColliderInItsColour) {
  Box("floor", Vec3{0, -1, 0}, Vec3{4, 1, 4});
  Box("zone", Vec3{0, 3, 0}, Vec3{1}, true);
  Ball("ball", Vec3{0, 1, 0});
  int grey = 0;
  int yellow = 0;
  int green = 0;
  world_.EmitDebugLines([&](const Vec3& from, const Vec3& to, const ColorRGBA& colour) {
    EXPECT_NE(from, to);
    // The three colour tests exclude one another, so a line adds to one count at most.
    if (colour.r == colour.g && colour.g == colour.b) ++grey;
    if (colour.r > 0.9f && colour.g > 0.8f && colour.b < 0.2f) ++yellow;
    if (colour.g > 0.8f && colour.r < 0.3f) ++green;
  });
  EXPECT_EQ(grey, 12);  // a box's edges
  EXPECT_EQ(yellow, 12);
  EXPECT_GT(green, 0);
}

TEST(PhysicsWithoutWorldTest, CollidersAndBodiesWithoutAWorldStayInertAndSafe) {
  Engine engine;
  SceneObject* ball = engine.GetScene().CreateObject("ball");
  auto* body = ball->AddComponent<RigidBody>();
  auto* sphere = ball->AddComponent<SphereCollider>();
  body->SetVelocity({1, 0, 0});
  engine.RunFrames(10);
  // The velocity was set and ten frames ran, but with no world nothing moves the object.
  EXPECT_EQ(ball->Position(), Vec3{0.0f});
  EXPECT_FALSE(sphere->InWorld());
  EXPECT_EQ(sphere->AttachedBody(), nullptr);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_FALSE(sphere->Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(Physics::Gravity(), Vec3{0.0f});
}

TEST(PhysicsWorldLifetimeTest, WorldMayGoBeforeTheSceneAndComponentsKeepTheirState) {
  auto engine = std::make_unique<Engine>();
  auto world = std::make_unique<PhysicsWorld>();
  engine->AddSystem(world.get());
  SceneObject* ball = engine->GetScene().CreateObject("ball");
  auto* body = ball->AddComponent<RigidBody>();
  body->SetUseGravity(false);
  ball->AddComponent<SphereCollider>();
  body->SetVelocity({2, 0, 0});
  engine->RunFrames(3);
  // The world leaves first while the scene lives on. The body must then answer from its own state,
  // and the engine, destroyed last, takes down components that no longer have a world.
  engine->RemoveSystem(world.get());
  world.reset();
  EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-5f);
  ball->SetActive(false);  // hooks with no world are harmless
  engine.reset();
}

TEST(PhysicsSettingsTest, GravityComesFromTheSettings) {
  PhysicsWorldDef def;
  EXPECT_EQ(def.gravity, (Vec3{0, -9.81f, 0}));
  def.gravity = {0, -20, 0};
  Engine engine;
  PhysicsWorld world(def);
  engine.AddSystem(&world);
  SceneObject* ball = engine.GetScene().CreateObject("ball");
  auto* body = ball->AddComponent<RigidBody>();
  ball->AddComponent<SphereCollider>();
  engine.RunFrames(30);
  // Thirty steps of 1/60 are half a second: -20 * 0.5 = -10.
  EXPECT_NEAR(body->Velocity().y, -10.0f, 1e-3f);
  EXPECT_EQ(Physics::Gravity(), (Vec3{0, -20, 0}));
  engine.RemoveSystem(&world);
}

}  // namespace
}  // namespace rs::test
