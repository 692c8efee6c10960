#include "support/PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"

namespace rs::test {
namespace {

using ColliderTest = PhysicsFixture;

// How the ball crosses the trigger box: thrown (dynamic), or moved by code (kinematic).
enum class Mover { Dynamic, Kinematic };

class TriggerPassTest : public PhysicsFixture, public ::testing::WithParamInterface<Mover> {
 protected:
  // A ball on the X axis crossing a 2-unit trigger box at the origin at 6 units per second.
  SceneObject& Launch(Mover mover, SceneObject* ball = nullptr) {
    if (ball == nullptr) ball = &Ball("ball", Vec3{-4, 0, 0}, 0.5f, mover == Mover::Kinematic);
    if (mover == Mover::Dynamic) {
      Body(*ball).SetUseGravity(false);
      Body(*ball).SetVelocity({6, 0, 0});
    }
    return *ball;
  }
  void Run(Mover mover, SceneObject& ball, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (mover == Mover::Kinematic) ball.Translate({6.0f / 60.0f, 0, 0});
      Frames(1);
    }
  }
};

TEST_P(TriggerPassTest, BallThroughATriggerBoxFiresOneEntryAndOneExitOnBothSides) {
  SceneObject& gate = Box("gate", Vec3{0}, Vec3{2}, true);
  SceneObject& ball = Launch(GetParam());
  Run(GetParam(), ball, 30);
  Run(GetParam(), ball, 60);  // far past the gate by now
  EXPECT_EQ(Probe(gate).log, (std::vector<std::string>{}));  // probes added late see nothing old
  Probe(gate);
  Probe(ball);
  ball.SetPosition({-4, 0, 0});
  Launch(GetParam(), &ball);
  Run(GetParam(), ball, 90);
  EXPECT_EQ(Probe(gate).log, (std::vector<std::string>{"enter:ball", "exit:ball"}));
  EXPECT_EQ(Probe(ball).log, (std::vector<std::string>{"enter:gate", "exit:gate"}));
}

TEST_P(TriggerPassTest, ColliderOnAChildReportsToItsOwnObjectAndToTheBodysObject) {
  SceneObject& gate = Box("gate", Vec3{0}, Vec3{2}, true);
  SceneObject& ball = Make("ball", Vec3{-4, 0, 0});
  ball.AddComponent<RigidBody>()->SetKinematic(GetParam() == Mover::Kinematic);
  SceneObject& visual = Make("visual", Vec3{-4, 0, 0}, &ball);
  visual.AddComponent<SphereCollider>()->SetTrigger(true);
  Probe(ball);
  Probe(visual);
  Probe(gate);
  Launch(GetParam(), &ball);
  Run(GetParam(), ball, 90);
  EXPECT_EQ(Probe(visual).log, (std::vector<std::string>{"enter:gate", "exit:gate"}));
  EXPECT_EQ(Probe(ball).log, (std::vector<std::string>{"enter:gate", "exit:gate"}));
  EXPECT_EQ(Probe(gate).log, (std::vector<std::string>{"enter:visual", "exit:visual"}));
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest, ::testing::Values(Mover::Dynamic, Mover::Kinematic),
                         [](const auto& info) { return info.param == Mover::Dynamic ? "Dynamic" : "Kinematic"; });

TEST_F(ColliderTest, PairsWithoutABodyOrWithoutAnythingDynamicSayNothing) {
  // Static trigger on static solid; kinematic solid through static solid.
  SceneObject& zone = Box("zone", Vec3{0}, Vec3{2}, true);
  SceneObject& wall = Box("wall", Vec3{0.5f, 0, 0}, Vec3{1});
  SceneObject& mover = Ball("mover", Vec3{-3, 0, 0}, 0.5f, true);
  Probe(zone);
  Probe(wall);
  Probe(mover);
  for (int i = 0; i < 60; ++i) {
    mover.Translate({0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(Probe(wall).log, (std::vector<std::string>{}));
  EXPECT_EQ(Probe(zone).log, (std::vector<std::string>{"enter:mover", "exit:mover"}));
  EXPECT_EQ(Probe(mover).log, (std::vector<std::string>{"enter:zone", "exit:zone"}));
}

TEST_F(ColliderTest, LandingSendsOneCollisionToEachSideFromItsOwnPointOfView) {
  SceneObject& floor = Box("floor", Vec3{0, -0.5f, 0}, Vec3{10, 1, 10});
  SceneObject& ball = Ball("ball", Vec3{0, 2, 0});
  Probe(floor);
  Probe(ball);
  Frames(120);  // falls, lands, rests
  EXPECT_EQ(Probe(ball).log, (std::vector<std::string>{"hit:floor"}));
  EXPECT_EQ(Probe(floor).log, (std::vector<std::string>{"hit:ball"}));
  const Collision& seenByBall = Probe(ball).lastCollision;
  EXPECT_NEAR(seenByBall.normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
  EXPECT_LT(seenByBall.relativeVelocity.y, -5.0f);  // the ball came down at about 6.3
  EXPECT_EQ(seenByBall.body.Get(), nullptr);
  EXPECT_GE(seenByBall.contactCount, 1);
  EXPECT_NEAR(seenByBall.contacts[0].point.y, 0.0f, 0.05f);
  const Collision& seenByFloor = Probe(floor).lastCollision;
  EXPECT_NEAR(seenByFloor.normal.y, -1.0f, 1e-3f);
  EXPECT_GT(seenByFloor.relativeVelocity.y, 5.0f);
  EXPECT_EQ(seenByFloor.body.Get(), &Body(ball));

  // A bounce that leaves the floor and lands again is a new collision.
  Body(ball).SetVelocity({0, 4, 0});
  Frames(90);
  EXPECT_EQ(Probe(ball).Count("hit:floor"), 2);
}

TEST_F(ColliderTest, ColliderDisabledInsideItsOwnTriggerCallbackFiresNoMore) {
  // One pickup overlapped by two balls in the same step: its first callback switches it off.
  SceneObject& pickup = Box("pickup", Vec3{0}, Vec3{1}, true);
  SceneObject& left = Ball("left", Vec3{-0.6f, 0, 0}, 0.5f, true);
  SceneObject& right = Ball("right", Vec3{0.6f, 0, 0}, 0.5f, true);
  Probe(left);
  Probe(right);
  Probe(pickup).react = [](PhysicsProbe& self, const std::string& kind, Collider&) {
    if (kind == "enter") self.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Frames(1);
  EXPECT_EQ(Probe(pickup).log, (std::vector<std::string>{"enter:left"}));
  EXPECT_EQ(Probe(left).log, (std::vector<std::string>{}));  // the pickup's side went first
  EXPECT_EQ(Probe(right).log, (std::vector<std::string>{}));
  left.SetPosition({-5, 0, 0});
  right.SetPosition({5, 0, 0});
  Frames(5);  // no exit for a collider that left the world
  EXPECT_EQ(Probe(pickup).log, (std::vector<std::string>{"enter:left"}));
  EXPECT_EQ(Probe(left).log, (std::vector<std::string>{}));

  // Back on while something overlaps it: a fresh entry.
  left.SetPosition({-0.6f, 0, 0});
  Probe(pickup).react = nullptr;
  pickup.GetComponent<BoxCollider>()->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Probe(pickup).log, (std::vector<std::string>{"enter:left", "enter:left"}));
  EXPECT_EQ(Probe(left).log, (std::vector<std::string>{"enter:pickup"}));
}

TEST_F(ColliderTest, BallThatTakesAPickupStopsItsCallbacksAtOnce) {
  // The ball joined first, so its side hears first and switches the pickup off.
  SceneObject& ball = Ball("ball", Vec3{-3, 0, 0}, 0.5f, true);
  SceneObject& pickup = Make("pickup");
  pickup.AddComponent<SphereCollider>()->SetTrigger(true);
  Probe(pickup);
  Probe(ball).react = [](PhysicsProbe&, const std::string& kind, Collider& other) {
    if (kind == "enter") other.SetEnabled(false);
  };
  for (int i = 0; i < 60; ++i) {
    ball.Translate({0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(Probe(ball).log, (std::vector<std::string>{"enter:pickup"}));
  EXPECT_EQ(Probe(pickup).log, (std::vector<std::string>{}));
}

TEST_F(ColliderTest, DestroyingOrDeactivatingInsideCallbacksIsSafe) {
  Box("floor", Vec3{0, -0.5f, 0}, Vec3{10, 1, 10});
  SceneObject& coin = Box("coin", Vec3{0, 1.5f, 0}, Vec3{1}, true);
  SceneObject& lamp = Box("lamp", Vec3{0, 1.5f, 0}, Vec3{1}, true);
  SceneObject& ball = Ball("ball", Vec3{0, 3, 0});
  Probe(coin);
  Probe(ball).react = [this, &lamp](PhysicsProbe&, const std::string& kind, Collider& other) {
    if (kind != "enter") return;
    if (other.Owner().Name() == "coin") GetScene().Destroy(&other.Owner());
    if (other.Owner().Name() == "lamp") lamp.SetActive(false);
  };
  Ref<SceneObject> coinRef(&coin);
  Frames(120);
  EXPECT_FALSE(coinRef);
  EXPECT_EQ(Probe(ball).Count("enter:coin"), 1);
  EXPECT_EQ(Probe(ball).Count("enter:lamp"), 1);
  EXPECT_EQ(Probe(ball).Count("exit:coin") + Probe(ball).Count("exit:lamp"), 0);
  EXPECT_EQ(Probe(ball).Count("hit:floor"), 1);
  EXPECT_EQ(world_.ColliderCount(), 2u);  // the floor and the ball: the coin is gone, the lamp is off
}

TEST_F(ColliderTest, DeactivatedFloorLetsTheBallFallAndComesBack) {
  SceneObject& floor = Box("floor", Vec3{0, -0.5f, 0}, Vec3{10, 1, 10});
  SceneObject& ball = Ball("ball", Vec3{0, 1, 0});
  Frames(60);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
  floor.SetActive(false);
  Frames(20);
  EXPECT_LT(ball.Position().y, 0.0f);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 100.0f, hit));
  floor.SetActive(true);
  ball.SetPosition({0, 3, 0});
  Frames(90);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, CollidersUnderABodyMoveWithItAndReparentingChangesOwnership) {
  SceneObject& cart = Make("cart", Vec3{0, 0, 0});
  auto* body = cart.AddComponent<RigidBody>();
  body->SetUseGravity(false);
  SceneObject& bumper = Make("bumper", Vec3{2, 0, 0}, &cart);
  auto* collider = bumper.AddComponent<BoxCollider>();
  Frames(1);
  EXPECT_EQ(collider->AttachedBody(), body);
  body->SetVelocity({0, 0, 3});
  Frames(60);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 10, 3}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.collider.Get(), collider);
  EXPECT_EQ(hit.Body(), body);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

  bumper.SetParent(nullptr);  // now static, where it is
  Frames(30);
  EXPECT_EQ(collider->AttachedBody(), nullptr);
  EXPECT_NEAR(bumper.Position().z, 3.0f, 0.02f);
  ASSERT_TRUE(Physics::Raycast({2, 10, 3}, {0, -1, 0}, 20.0f, hit));
  EXPECT_EQ(hit.collider.Get(), collider);
}

// Says it hears only objects tagged "Loud", but logs whatever reaches it, so that a test sees
// which pairs were looked at.
class PickyProbe : public Component {
  RS_COMPONENT(PickyProbe)

 public:
  std::vector<std::string> log;
  mutable int asked = 0;
  void OnTriggerEntry(Collider& other) override { log.push_back("enter:" + other.Owner().Name()); }
  void OnTriggerExit(Collider& other) override { log.push_back("exit:" + other.Owner().Name()); }
  bool HearsTriggerOf(const Collider& other) const override {
    ++asked;
    return other.Owner().CompareTag("Loud");
  }
};

TEST_F(ColliderTest, TriggerPairsThatNoHookHearsAreNotLookedAt) {
  // A trigger moved by code through a plain trigger gate, a loud one, a plain solid wall and a
  // gate with a hook of its own that hears everything.
  SceneObject& ball = Make("ball", Vec3{-3, 0, 0});
  ball.AddComponent<RigidBody>()->SetKinematic(true);
  ball.AddComponent<SphereCollider>()->SetTrigger(true);
  auto* picky = ball.AddComponent<PickyProbe>();
  Box("plain", Vec3{-1.5f, 0, 0}, Vec3{0.2f, 2, 2}, true);
  Box("loud", Vec3{0, 0, 0}, Vec3{0.2f, 2, 2}, true).SetTag("Loud");
  Box("wall", Vec3{1.5f, 0, 0}, Vec3{0.2f, 2, 2});
  SceneObject& open = Box("open", Vec3{3, 0, 0}, Vec3{0.2f, 2, 2}, true);
  Probe(open);
  for (int i = 0; i < 90; ++i) {
    ball.Translate({0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(picky->log, (std::vector<std::string>{"enter:loud", "exit:loud", "enter:open", "exit:open"}));
  EXPECT_EQ(Probe(open).log, (std::vector<std::string>{"enter:ball", "exit:ball"}));
  EXPECT_EQ(picky->asked, 4);  // once a pair, not every step
}

TEST_F(ColliderTest, AHookJoiningAnUnheardTouchHearsItAtTheNextStep) {
  SceneObject& floor = Make("floor");
  floor.AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::Box, Vec3{4, 1, 4});
  SceneObject& ball = Make("ball", Vec3{0, 0.6f, 0});
  ball.AddComponent<RigidBody>()->SetKinematic(true);
  ball.AddComponent<SphereCollider>()->SetTrigger(true);
  auto* picky = ball.AddComponent<PickyProbe>();
  Frames(5);
  EXPECT_EQ(picky->log, (std::vector<std::string>{}));
  Probe(floor);
  Frames(1);
  EXPECT_EQ(Probe(floor).log, (std::vector<std::string>{"enter:ball"}));
  EXPECT_EQ(picky->log, (std::vector<std::string>{"enter:floor"}));
}

TEST_F(ColliderTest, ATriggerStandingStillInAVolumeStaysInUntilEitherMoves) {
  SceneObject& zone = Box("zone", Vec3{0}, Vec3{2}, true);
  SceneObject& ball = Make("ball", Vec3{0.5f, 0, 0});
  ball.AddComponent<RigidBody>()->SetKinematic(true);
  ball.AddComponent<SphereCollider>()->SetTrigger(true);
  Probe(ball);
  for (int i = 0; i < 60; ++i) {
    ball.SetPosition({0.5f, 0, 0});  // set again where it is: a new pose version, the same pose
    Frames(1);
  }
  EXPECT_EQ(Probe(ball).log, (std::vector<std::string>{"enter:zone"}));
  zone.SetPosition({3, 0, 0});  // the volume moves away from the ball
  Frames(1);
  zone.SetPosition({0, 0, 0});
  Frames(30);
  ball.SetPosition({1.55f, 0, 0});  // now the ball steps just clear of the volume's edge
  Frames(30);
  ball.SetPosition({1.4f, 0, 0});  // and back, 0.1 inside
  Frames(30);
  EXPECT_EQ(Probe(ball).log,
            (std::vector<std::string>{"enter:zone", "exit:zone", "enter:zone", "exit:zone", "enter:zone"}));
}

TEST_F(ColliderTest, StaticCollidersMovedByCodeAreWhereTheyWereMoved) {
  Box("floor", Vec3{0, -0.5f, 0}, Vec3{40, 1, 10});
  SceneObject& ball = Ball("ball", Vec3{0, 0.5f, 0});
  Frames(200);
  ASSERT_TRUE(Body(ball).IsSleeping());

  // A coin swept onto a sleeping ball is still noticed, and so is its leaving.
  SceneObject& coin = Box("coin", Vec3{10, 0.5f, 0}, Vec3{0.5f}, true);
  Probe(coin);
  Frames(2);
  coin.SetPosition({0, 0.5f, 0});
  Frames(2);
  coin.SetPosition({10, 0.5f, 0});
  Frames(2);
  EXPECT_EQ(Probe(coin).log, (std::vector<std::string>{"enter:ball", "exit:ball"}));

  // A wall put in the way stops the rolling ball.
  SceneObject& wall = Box("wall", Vec3{0, 0, 30}, Vec3{10, 4, 1});
  Body(ball).SetVelocity({4, 0, 0});
  Frames(1);
  wall.SetPosition({3, 1, 0});
  wall.SetRotation(math::Euler(0, 90, 0));
  Frames(120);
  EXPECT_NEAR(ball.Position().x, 2.0f, 0.05f);  // against the wall's near face at x = 2.5
}

TEST_F(ColliderTest, RaycastAgainstOneColliderSeesOnlyIt) {
  Box("near", Vec3{2, 0, 0}, Vec3{1});
  SceneObject& far = Box("far", Vec3{6, 0, 0}, Vec3{1}, true);
  far.SetLocalScale({2, 2, 2});  // a 2-unit box: its near face at x = 5
  Collider& target = *far.GetComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(target.Raycast({0, 0, 0}, {1, 0, 0}, kInfiniteDistance, hit));
  EXPECT_EQ(hit.collider.Get(), &target);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_FALSE(target.Raycast({0, 0, 0}, {1, 0, 0}, 4.9f, hit));  // too short
  EXPECT_FALSE(target.Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f, hit));  // wrong way
  EXPECT_FALSE(target.Raycast({6, 0, 0}, {1, 0, 0}, 100.0f, hit));  // starts inside
  EXPECT_FALSE(target.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit));  // no direction
  far.SetActive(false);
  EXPECT_FALSE(target.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
}

TEST_F(ColliderTest, CapsuleStandsAlongItsDirectionWithItsCaps) {
  SceneObject& pole = Make("pole", Vec3{0});
  auto* capsule = pole.AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(4.0f);
  capsule->SetDirection(CapsuleDirection::Z);
  RaycastHit hit;
  ASSERT_TRUE(capsule->Raycast({0, 0, 10}, {0, 0, -1}, 100.0f, hit));
  EXPECT_NEAR(hit.point.z, 2.0f, 1e-3f);
  ASSERT_TRUE(capsule->Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace rs::test
