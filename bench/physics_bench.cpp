// One physics step of a rolling ball on a long track: 1,000 static track pieces (half boxes, half
// triangle meshes) and 200 trigger gates it rolls through, a quarter of which watch for the player.
// The ball carries the player rig's two triggers, each on a kinematic body that code moves to the
// ball every step: the ball visual's small volume, which hears what it touches, and the wide
// proximity volume that only the watching gates care about. Our layer (scene sync, Bullet step,
// pose write-back, trigger and collision callbacks) against a bare Bullet world holding the same
// shapes built directly here, with the collision masks a Bullet user would give those triggers and
// a scan of the touching trigger pairs after each step, measured in the same run; the goal is a
// ratio of at most 1.25. Also counted: heap allocations per step, ours (operator new) and
// Bullet's (its allocator).

#include "platform/core/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace rs;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kPieces = 1000;
constexpr int kGates = 200;
constexpr float kPieceLength = 2.0f;
constexpr float kSpeed = 8.0f;
constexpr float kTrackEnd = kPieces * kPieceLength - 20.0f;
constexpr float kRestart = 10.0f;
const Vec3 kPieceSize{4.0f, 0.5f, kPieceLength};
const Vec3 kGateSize{4.0f, 2.0f, 1.0f};
constexpr float kBallVisualRadius = 0.5f;
constexpr float kNearRadius = 4.0f;
constexpr int kWatcherEvery = 4;  // every fourth gate watches for the player's proximity volume

std::atomic<uint64_t> gBulletAllocations{0};
void* CountingBulletAlloc(size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }
// Installed before any Bullet object exists, so every block Bullet frees went through it.
const bool gBulletCounting = [] {
  btAlignedAllocSetCustom(&CountingBulletAlloc, &BulletFree);
  return true;
}();

float PieceZ(int i) { return static_cast<float>(i) * kPieceLength; }
float GateZ(int i) { return 5.0f + static_cast<float>(i) * (kPieceLength * kPieces / kGates); }

// Counts the callbacks, so that they are delivered to someone.
class GateCounter : public Component {
  RS_COMPONENT(GateCounter)

 public:
  void OnTriggerEntry(Collider&) override { ++entries; }
  void OnTriggerExit(Collider&) override { ++exits; }
  int entries = 0;
  int exits = 0;
};

// A gate that watches for the player coming near, as launch pads and elevators do.
class GateWatcher : public Component {
  RS_COMPONENT(GateWatcher)

 public:
  void OnTriggerEntry(Collider&) override { ++entries; }
  int entries = 0;
};

SceneObject* AddFollowingTrigger(Scene& scene, const char* name, float radius) {
  SceneObject* object = scene.CreateObject(name);
  object->SetPosition({0.0f, 0.5f, kRestart});
  auto* body = object->AddComponent<RigidBody>();
  body->SetKinematic(true);
  body->SetUseGravity(false);
  auto* sphere = object->AddComponent<SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetTrigger(true);
  return object;
}

struct LayerScene {
  LayerScene() {
    engine.AddSystem(&world);
    Scene& scene = engine.GetScene();
    scene.Reserve(kPieces + kGates + 8, kPieces + kGates * 2 + 8);
    for (int i = 0; i < kPieces; ++i) {
      SceneObject* piece = scene.CreateObject("piece");
      piece->SetPosition({0.0f, -kPieceSize.y * 0.5f, PieceZ(i)});
      if (i % 2 == 0) {
        piece->AddComponent<BoxCollider>()->SetSize(kPieceSize);
      } else {
        piece->AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Box, kPieceSize);
      }
    }
    for (int i = 0; i < kGates; ++i) {
      SceneObject* gate = scene.CreateObject("gate");
      gate->SetPosition({0.0f, kGateSize.y * 0.5f, GateZ(i)});
      auto* box = gate->AddComponent<BoxCollider>();
      box->SetSize(kGateSize);
      box->SetTrigger(true);
      if (i % kWatcherEvery == 0) gate->AddComponent<GateWatcher>();
    }
    ballVisual = AddFollowingTrigger(scene, "playerBall", kBallVisualRadius);
    visualCounter = ballVisual->AddComponent<GateCounter>();
    nearDistance = AddFollowingTrigger(scene, "nearDistance", kNearRadius);
    ballObject = scene.CreateObject("ball");
    ballObject->SetPosition({0.0f, 0.5f, kRestart});
    ball = ballObject->AddComponent<RigidBody>();
    ball->SetMaxAngularVelocity(50.0f);
    ballObject->AddComponent<SphereCollider>();
    counter = ballObject->AddComponent<GateCounter>();
    ball->SetVelocity({0.0f, 0.0f, kSpeed});
    ball->SetAngularVelocity({kSpeed * 2.0f, 0.0f, 0.0f});
  }
  ~LayerScene() { engine.RemoveSystem(&world); }

  void Step() {
    if (ballObject->Position().z > kTrackEnd) ball->SetPosition({0.0f, 0.5f, kRestart});
    // The game's own rule each step: hold the speed along the track (seams between pieces cost
    // the ball a little speed and push it sideways).
    const Vec3 v = ball->Velocity();
    ball->SetVelocity({0.0f, v.y, kSpeed});
    if (std::abs(ballObject->Position().x) > 0.5f) ball->SetPosition({0.0f, ballObject->Position().y, ballObject->Position().z});
    // The rig places its trigger volumes on the ball late in every frame.
    ballVisual->SetPosition(ballObject->Position());
    nearDistance->SetPosition(ballObject->Position());
    world.Step(kStep);
  }

  Engine engine;
  PhysicsWorld world;
  SceneObject* ballObject = nullptr;
  SceneObject* ballVisual = nullptr;
  SceneObject* nearDistance = nullptr;
  RigidBody* ball = nullptr;
  GateCounter* counter = nullptr;
  GateCounter* visualCounter = nullptr;
};

struct BareScene {
  BareScene() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    mesh = CollisionMesh::Box(kPieceSize);
    arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->TriangleCount()), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->Indices().data())),
        3 * static_cast<int>(sizeof(uint32_t)), static_cast<int>(mesh->Vertices().size()),
        const_cast<btScalar*>(&mesh->Vertices().data()->x), static_cast<int>(sizeof(Vec3)));
    meshShape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    boxShape = std::make_unique<btBoxShape>(btVector3(kPieceSize.x, kPieceSize.y, kPieceSize.z) * 0.5f);
    gateShape = std::make_unique<btBoxShape>(btVector3(kGateSize.x, kGateSize.y, kGateSize.z) * 0.5f);
    ballShape = std::make_unique<btSphereShape>(0.5f);
    visualShape = std::make_unique<btSphereShape>(kBallVisualRadius);
    nearShape = std::make_unique<btSphereShape>(kNearRadius);
    // Static bodies are never moved here, so Bullet need not refresh their bounds every step.
    world.setForceUpdateAllAabbs(false);
    for (int i = 0; i < kPieces; ++i) {
      btCollisionShape* shape = i % 2 == 0 ? static_cast<btCollisionShape*>(boxShape.get()) : meshShape.get();
      AddStatic(shape, btVector3(0.0f, -kPieceSize.y * 0.5f, PieceZ(i)), false);
    }
    for (int i = 0; i < kGates; ++i) {
      const int group = i % kWatcherEvery == 0 ? kWatcherGroup : kGateGroup;
      AddStatic(gateShape.get(), btVector3(0.0f, kGateSize.y * 0.5f, GateZ(i)), true, group);
    }
    // The ball visual's volume meets everything; the proximity volume only the watching gates.
    ballVisual = AddFollower(visualShape.get(), kFollowerGroup, btBroadphaseProxy::AllFilter & ~kFollowerGroup);
    nearDistance = AddFollower(nearShape.get(), kFollowerGroup, kWatcherGroup);
    btVector3 inertia;
    ballShape->calculateLocalInertia(1.0f, inertia);
    ball = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, ballShape.get(), inertia));
    ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.5f, kRestart)));
    ball->setFriction(0.6f);
    ball->setSleepingThresholds(0.1f, 0.1f);
    ball->setCcdMotionThreshold(0.25f);
    ball->setCcdSweptSphereRadius(0.2f);
    ball->setLinearVelocity(btVector3(0.0f, 0.0f, kSpeed));
    ball->setAngularVelocity(btVector3(kSpeed * 2.0f, 0.0f, 0.0f));
    world.addRigidBody(ball.get());
  }
  ~BareScene() {
    world.removeRigidBody(ball.get());
    world.removeRigidBody(ballVisual.get());
    world.removeRigidBody(nearDistance.get());
    for (auto& s : statics) world.removeRigidBody(s.get());
  }

  static constexpr int kGateGroup = 1 << 6;
  static constexpr int kWatcherGroup = 1 << 7;
  static constexpr int kFollowerGroup = 1 << 8;

  void AddStatic(btCollisionShape* shape, const btVector3& at, bool trigger, int group = btBroadphaseProxy::StaticFilter) {
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    body->setFriction(0.6f);
    if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(body.get(), group, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics.push_back(std::move(body));
  }

  std::unique_ptr<btRigidBody> AddFollower(btCollisionShape* shape, int group, int mask) {
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.5f, kRestart)));
    world.addRigidBody(body.get(), group, mask);
    return body;
  }

  // What a Bullet user does to hear of triggers: look at the touching pairs after the step.
  int TouchingTriggerPairs() {
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) continue;
      ++touching;
    }
    return touching;
  }

  void Step() {
    if (ball->getWorldTransform().getOrigin().z() > kTrackEnd) {
      const btTransform start(btQuaternion::getIdentity(), btVector3(0.0f, 0.5f, kRestart));
      ball->setWorldTransform(start);
      ball->setInterpolationWorldTransform(start);
    }
    ball->setLinearVelocity(btVector3(0.0f, ball->getLinearVelocity().y(), kSpeed));
    btVector3 at = ball->getWorldTransform().getOrigin();
    if (std::abs(at.x()) > 0.5f) {
      at.setX(0.0f);
      const btTransform back(ball->getWorldTransform().getRotation(), at);
      ball->setWorldTransform(back);
      ball->setInterpolationWorldTransform(back);
    }
    const btTransform follow(btQuaternion::getIdentity(), ball->getWorldTransform().getOrigin());
    ballVisual->setWorldTransform(follow);
    nearDistance->setWorldTransform(follow);
    world.stepSimulation(kStep, 0, kStep);
    pose = ball->getWorldTransform();
    triggerTouches += TouchingTriggerPairs();
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::shared_ptr<const CollisionMesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;
  std::unique_ptr<btBoxShape> boxShape;
  std::unique_ptr<btBoxShape> gateShape;
  std::unique_ptr<btSphereShape> ballShape;
  std::unique_ptr<btSphereShape> visualShape;
  std::unique_ptr<btSphereShape> nearShape;
  std::unique_ptr<btRigidBody> ball;
  std::unique_ptr<btRigidBody> ballVisual;
  std::unique_ptr<btRigidBody> nearDistance;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  btTransform pose;
  int64_t triggerTouches = 0;
};

double CpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Thread CPU time: on a machine shared with other jobs, time spent waiting for a core counts for
// neither world.
template <class Scene>
double TimeSteps(Scene& scene, int steps) {
  const double start = CpuNanoseconds();
  for (int i = 0; i < steps; ++i) scene.Step();
  return CpuNanoseconds() - start;
}

void BM_PhysicsStepBareBullet(benchmark::State& state) {
  BareScene bare;
  TimeSteps(bare, 120);
  const uint64_t bulletBefore = gBulletAllocations.load();
  int64_t steps = 0;
  for (auto _ : state) {
    bare.Step();
    ++steps;
  }
  state.counters["bullet_allocs_per_step"] =
      static_cast<double>(gBulletAllocations.load() - bulletBefore) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepLayer(benchmark::State& state) {
  LayerScene layer;
  TimeSteps(layer, 120);
  const uint64_t before = AllocationCounter::Count();
  const uint64_t bulletBefore = gBulletAllocations.load();
  int64_t steps = 0;
  for (auto _ : state) {
    layer.Step();
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(AllocationCounter::Count() - before) / static_cast<double>(steps);
  state.counters["bullet_allocs_per_step"] =
      static_cast<double>(gBulletAllocations.load() - bulletBefore) / static_cast<double>(steps);
  state.counters["gate_entries"] = layer.counter->entries;
  state.counters["visual_entries"] = layer.visualCounter->entries;
}
BENCHMARK(BM_PhysicsStepLayer)->Unit(benchmark::kMicrosecond);

// Both worlds side by side, in alternating blocks of steps so that a noisy machine slows both
// alike: the ratio of our step to the bare one is the figure to watch (goal: at most 1.25).
void BM_PhysicsStepRatio(benchmark::State& state) {
  constexpr int kBlock = 64;
  BareScene bare;
  LayerScene layer;
  TimeSteps(bare, 120);
  TimeSteps(layer, 120);
  double bareNs = 0.0;
  double layerNs = 0.0;
  for (auto _ : state) {
    bareNs += TimeSteps(bare, kBlock);
    layerNs += TimeSteps(layer, kBlock);
  }
  const double steps = static_cast<double>(state.iterations()) * kBlock;
  state.counters["bare_us_per_step"] = bareNs / steps / 1000.0;
  state.counters["layer_us_per_step"] = layerNs / steps / 1000.0;
  state.counters["ratio"] = layerNs / bareNs;
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
