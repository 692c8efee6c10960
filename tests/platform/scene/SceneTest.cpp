#include "platform/core/AllocationCounter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "support/ProbeComponent.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

namespace rs {
namespace {

using test::ProbeComponent;

class Spinner : public Component {
  RS_COMPONENT(Spinner)
 public:
  void OnUpdate() override { Owner().RotateLocal({0, 90 * Time::DeltaTime(), 0}); }
  void OnLateUpdate() override { sum += Owner().Position().y; }
  void OnPhysicsStep() override { Owner().Translate({0, 0.001f, 0}); }
  float sum = 0;
};

struct Spawner : ProbeComponent {
  void OnUpdate() override {
    if (!spawned) {
      spawned = true;
      auto* p = Owner().GetScene()->CreateObject("late")->AddComponent<ProbeComponent>();
      p->label = "late";
      p->logFrames = true;
    }
  }
  bool spawned = false;
};

struct StepCounter : ProbeComponent {
  void OnPhysicsStep() override { ++steps; }
  int steps = 0;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { ProbeComponent::Log().clear(); }
  Engine engine;
  Scene& scene = engine.GetScene();

  ProbeComponent* Probe(SceneObject* o, const char* label) {
    auto* p = o->AddComponent<ProbeComponent>();
    p->label = label;
    return p;
  }
  std::vector<std::string>& Log() { return ProbeComponent::Log(); }
  /// top > middle (at `middleAt`) > leaf (one unit ahead of the middle).
  std::array<SceneObject*, 3> Chain(const Vec3& middleAt) {
    SceneObject* top = scene.CreateObject("top");
    SceneObject* middle = scene.CreateObject("middle", top);
    SceneObject* leaf = scene.CreateObject("leaf", middle);
    middle->SetLocalPosition(middleAt);
    leaf->SetLocalPosition({0, 0, 1});
    return {top, middle, leaf};
  }
};

TEST_F(SceneTest, HookOrderOverAFrame) {
  SceneObject* a = scene.CreateObject("a");
  auto* probe = a->AddComponent<ProbeComponent>();
  // Hooks of an object created in play run as the component is added, with the label it has then.
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:create", "probe:enable"}));
  Log().clear();
  probe->logFrames = true;
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:start", "probe:step", "probe:update", "probe:late"}));
  Log().clear();
  scene.Destroy(a);
  engine.RunFrame(1.0 / 60.0);
  // Destroyed during the frame: no more frame hooks, then disable and destroy at its end.
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:disable", "probe:destroy"}));
}

TEST_F(SceneTest, ActivationRunsHooksOnlyWhenTheHierarchyChanges) {
  SceneObject* parent = scene.CreateObject("parent");
  SceneObject* child = scene.CreateObject("child", parent);
  child->SetActive(false);
  Probe(child, "c");
  EXPECT_TRUE(Log().empty());  // an inactive object is not created yet
  parent->SetActive(false);
  child->SetActive(true);
  EXPECT_TRUE(Log().empty());  // still inactive through its parent
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Log(), (std::vector<std::string>{"c:create", "c:enable"}));
  Log().clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(Log(), (std::vector<std::string>{"c:disable", "c:enable"}));  // created only once
  EXPECT_EQ(scene.Find("child"), child);
  child->SetActive(false);
  EXPECT_EQ(scene.Find("child"), nullptr);  // Find sees active objects only
}

TEST_F(SceneTest, HandlesReadAsNoneAfterDestroyAtEndOfFrame) {
  SceneObject* a = scene.CreateObject("a");
  Ref<SceneObject> handle = a;
  Ref<ProbeComponent> component = a->AddComponent<ProbeComponent>();
  scene.Destroy(a);
  EXPECT_TRUE(handle);  // still there until the frame ends
  engine.RunFrame(1.0 / 60.0);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(component);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(SceneTest, DestroyingParentAndChildInOneFrameIsSafe) {
  SceneObject* parent = scene.CreateObject("parent");
  SceneObject* child = scene.CreateObject("child", parent);
  Probe(child, "c");
  ProbeComponent* extra = Probe(parent, "p");
  scene.Destroy(child);
  scene.Destroy(extra);
  scene.Destroy(parent);
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "c:destroy"), 1);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "p:destroy"), 1);
}

TEST_F(SceneTest, TransformsComposeAndReparentKeepsWorldPose) {
  SceneObject* parent = scene.CreateObject("parent");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalRotation(math::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  SceneObject* child = scene.CreateObject("child", parent);
  child->SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(math::ApproximatelyEqual(child->Position(), {12, 0, 0}));
  EXPECT_TRUE(math::ApproximatelyEqual(child->Forward(), {1, 0, 0}));
  const uint32_t version = child->PoseVersion();
  parent->SetLocalPosition({0, 0, 0});
  EXPECT_NE(child->PoseVersion(), version);  // a parent's move changes the child's pose
  const Vec3 before = child->Position();
  child->SetParent(nullptr);
  EXPECT_TRUE(math::ApproximatelyEqual(child->Position(), before));
  EXPECT_TRUE(math::ApproximatelyEqual(child->LossyScale(), {2, 2, 2}));
  EXPECT_EQ(child->Parent(), nullptr);
  child->SetParent(parent, false);
  EXPECT_TRUE(math::ApproximatelyEqual(child->LocalPosition(), before));  // local kept as it was
  EXPECT_TRUE(math::ApproximatelyEqual(child->InverseTransformPoint(child->Position()), Vec3{0}));
}

// A rotation read or set alone skips the matrices; the matrix read later must still see every
// change made meanwhile, and the rotation every change of an ancestor.
TEST_F(SceneTest, RotationsReadAloneStayInStepWithTheMatrices) {
  auto [top, middle, leaf] = Chain({0, 0, 2});
  top->SetLocalRotation(math::Euler(0, 90, 0));
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Forward(), {1, 0, 0}));  // rotation only
  top->SetLocalPosition({5, 0, 0});
  middle->SetLocalRotation(math::Euler(0, 90, 0));
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Forward(), {0, 0, -1}));
  leaf->SetRotation(math::Euler(0, 0, 0));  // through the parent's rotation, not its matrix
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Forward(), {0, 0, 1}));
  EXPECT_TRUE(math::ApproximatelyEqual(middle->Position(), {7, 0, 0}));
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Position(), {7, 0, -1}));
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->TransformDirection({0, 0, 1}), {0, 0, 1}));
  top->SetLocalRotation(math::Euler(0, 0, 0));
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Position(), {6, 0, 2}));  // matrix first this time
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Forward(), {-1, 0, 0}));
  top->SetLocalRotation(math::Euler(0, 90, 0));
  top->SetLocalPosition({0, 0, 0});  // a move after a turn leaves the turn to be computed
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Forward(), {0, 0, 1}));
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Position(), {2, 0, -1}));
}

// Marking a subtree that nobody looked at since it was last marked stops at its top; every read,
// cleaning, watch or newcomer below must still see the next change.
TEST_F(SceneTest, RepeatedMovesOfAnUnreadSubtreeStillReachEveryReader) {
  auto [top, middle, leaf] = Chain({0, 0, 0});
  top->SetLocalPosition({1, 0, 0});
  const uint32_t version = leaf->PoseVersion();
  top->SetLocalPosition({2, 0, 0});
  EXPECT_NE(leaf->PoseVersion(), version);
  top->SetLocalPosition({3, 0, 0});
  top->SetLocalPosition({4, 0, 0});
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Position(), {4, 0, 1}));
  top->SetLocalPosition({5, 0, 0});  // after a read that cleaned the leaf
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Position(), {5, 0, 1}));

  std::vector<SceneObject*> moved;
  leaf->WatchPose();
  SceneObject::TakeWatchedPoseChanges(moved);
  for (const float x : {6.0f, 7.0f}) {
    top->SetLocalPosition({x, 0, 0});
    top->SetLocalPosition({x, 1, 0});
    SceneObject::TakeWatchedPoseChanges(moved);
    EXPECT_EQ(moved, (std::vector<SceneObject*>{leaf})) << x;
  }
  leaf->UnwatchPose();

  top->SetLocalPosition({8, 0, 0});
  SceneObject* late = scene.CreateObject("late", middle);
  EXPECT_TRUE(math::ApproximatelyEqual(late->Position(), {8, 0, 0}));
  top->SetLocalPosition({9, 0, 0});
  EXPECT_TRUE(math::ApproximatelyEqual(late->Position(), {9, 0, 0}));
  top->SetLocalRotation(math::Euler(0, 90, 0));  // a turn after moves that left rotations clean
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Forward(), {1, 0, 0}));
  EXPECT_TRUE(math::ApproximatelyEqual(leaf->Position(), {10, 0, 0}));
}

TEST_F(SceneTest, InstantiateRemapsReferencesInsideTheCopy) {
  auto root = std::make_unique<SceneObject>("Item");
  auto childOwned = std::make_unique<SceneObject>("Mesh");
  SceneObject* mesh = childOwned.get();
  mesh->SetParentOfDetached(root.get(), std::move(childOwned));
  SceneObject* outside = scene.CreateObject("outside");
  auto* rootProbe = root->AddComponent<ProbeComponent>();
  auto* meshProbe = mesh->AddComponent<ProbeComponent>();
  rootProbe->target = mesh;
  rootProbe->peer = meshProbe;
  rootProbe->targets = {mesh, outside};
  Template tmpl(std::move(root), "test");

  SceneObject* copy = scene.Instantiate(tmpl);
  auto* copyProbe = copy->GetComponent<ProbeComponent>();
  SceneObject* copyMesh = copy->FindChild("Mesh");
  ASSERT_NE(copyMesh, nullptr);
  EXPECT_NE(copyMesh, mesh);
  EXPECT_EQ(copyProbe->target.Get(), copyMesh);
  EXPECT_EQ(copyProbe->peer.Get(), copyMesh->GetComponent<ProbeComponent>());
  EXPECT_EQ(copyProbe->targets[0].Get(), copyMesh);
  EXPECT_EQ(copyProbe->targets[1].Get(), outside);  // outside the tree: unchanged
  // The creation hooks ran during the call, parent first.
  EXPECT_EQ(Log(), (std::vector<std::string>{"probe:create", "probe:enable", "probe:create", "probe:enable"}));
}

TEST_F(SceneTest, ComponentsAddedInAHookStartNextFrame) {
  scene.CreateObject("s")->AddComponent(std::make_unique<Spawner>());
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "late:update"), 0);
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "late:start"), 1);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "late:update"), 1);
}

TEST_F(SceneTest, TimeBasesAndFixedSteps) {
  auto* counter = static_cast<StepCounter*>(scene.CreateObject("c")->AddComponent(std::make_unique<StepCounter>()));
  Time::SetTimeScale(2.0f);
  engine.RunFrame(0.1);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
  EXPECT_EQ(counter->steps, 8);  // 0.2 s holds 12 steps, capped at 8
  Time::SetTimeScale(0.0f);
  engine.RunFrame(1.0);  // clamped to 1/3 s
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_EQ(counter->steps, 8);  // time scale 0 stops physics
  EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.1 + 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::TimeSinceLevelLoad(), 0.2f, 1e-6f);
  EXPECT_EQ(Time::FrameCount(), 2);
}

TEST_F(SceneTest, FramesOfALoadedSceneAllocateNothing) {
  scene.Reserve(600, 600);
  for (int i = 0; i < 500; ++i) {
    SceneObject* o = scene.CreateObject("o", i % 10 == 0 ? nullptr : scene.Find("o"));
    o->AddComponent<Spinner>();
  }
  engine.RunFrames(5);  // warm-up: before-first-frame hooks
  const uint64_t before = AllocationCounter::Count();
  engine.RunFrames(1000);
  EXPECT_TRUE(AllocationCounter::Enabled());
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
}

// Pickups taken, particles of a level: objects go in play, more of them at once than ever before.
TEST_F(SceneTest, DestroyingObjectsInPlayAllocatesNothing) {
  scene.Reserve(600, 600);
  std::vector<SceneObject*> made;
  for (int i = 0; i < 300; ++i) made.push_back(scene.CreateObject("o", i % 3 == 0 ? nullptr : made.back()));
  engine.RunFrames(2);
  const uint64_t before = AllocationCounter::Count();
  for (SceneObject* o : made) {
    if (o->Parent() == nullptr) scene.Destroy(o);
  }
  engine.RunFrames(2);
  EXPECT_EQ(AllocationCounter::Count() - before, 0u);
  EXPECT_EQ(scene.Find("o"), nullptr);
}

// SetRotation under a parent that is not turned at all skips the inverse; every case must give the
// bits the inverse gives, signed zeros included.
TEST_F(SceneTest, SetRotationGivesTheInversesBitsUnderAnyParent) {
  const Quat parents[] = {Quat{1.0f, 0.0f, 0.0f, 0.0f}, Quat{1.0f, -0.0f, 0.0f, 0.0f}, math::Euler(0.0f, 30.0f, 0.0f)};
  const Quat turns[] = {math::Euler(3.0f, 0.5f, -2.0f), math::Euler(3.0f, 0.0f, 0.0f), Quat{1.0f, 0.0f, 0.0f, 0.0f},
                        Quat{0.5f, -0.5f, 0.5f, -0.5f}, Quat{0.9f, -0.0f, 0.1f, 0.2f}, Quat{-0.7f, 0.1f, 0.7f, -0.1f}};
  auto bits = [](const Quat& q) { return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.w), std::bit_cast<uint32_t>(q.x),
                                                                   std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z)}; };
  for (const Quat& parentTurn : parents) {
    for (const Quat& turn : turns) {
      SCOPED_TRACE(::testing::Message() << parentTurn.x << " " << turn.w << " " << turn.x);
      SceneObject* parent = scene.CreateObject("parent");
      parent->SetLocalRotation(parentTurn);
      SceneObject* child = scene.CreateObject("child", parent);
      child->SetRotation(turn);
      const Quat expected = glm::normalize(glm::inverse(parent->Rotation()) * turn);
      EXPECT_EQ(bits(child->LocalRotation()), bits(expected));
    }
  }
}

// SetPosition keeps the parent's inverse between calls; whatever changes the parent's matrix in
// between (a move, a turn, a new scale, a move of the grandparent) must give the fresh inverse's bits.
TEST_F(SceneTest, SetPositionUsesTheParentsCurrentInverse) {
  SceneObject* top = scene.CreateObject("top");
  SceneObject* parent = scene.CreateObject("parent", top);
  SceneObject* child = scene.CreateObject("child", parent);
  auto bits = [](const Vec3& v) {
    return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
  };
  const std::function<void()> changes[] = {
      [] {},
      [&] { parent->SetLocalPosition(Vec3{1.5f, -2.0f, 0.25f}); },
      [&] { parent->SetLocalRotation(math::Euler(10.0f, 20.0f, 30.0f)); },
      [&] { parent->SetLocalScale(Vec3{2.0f, 0.5f, 3.0f}); },
      [&] { top->SetLocalPosition(Vec3{-7.0f, 3.0f, 1.0f}); },
      [&] { top->SetLocalRotation(math::Euler(0.0f, -45.0f, 0.0f)); },
      [] {},
  };
  float step = 0.0f;
  for (const auto& change : changes) {
    change();
    const Vec3 target{0.3f + step, -1.7f, 4.1f - step};
    step += 0.37f;
    child->SetPosition(target);
    const Vec3 expected{glm::inverse(parent->LocalToWorldMatrix()) * Vec4{target, 1.0f}};
    EXPECT_EQ(bits(child->LocalPosition()), bits(expected));
    EXPECT_NEAR(glm::length(child->Position() - target), 0.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace rs
