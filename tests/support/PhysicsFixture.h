#pragma once
// A headless engine with a physics world in its frame, scene builders for physics tests, and a
// component that records the trigger and collision callbacks it receives.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rs::test {

/// Records "enter:<other object>", "exit:<other>" and "hit:<other>" as callbacks arrive, and runs
/// `react` (if set) inside each callback.
class PhysicsProbe : public Component {
  RS_COMPONENT(PhysicsProbe)

 public:
  std::vector<std::string> log;
  std::function<void(PhysicsProbe& self, const std::string& kind, Collider& other)> react;
  Collision lastCollision;

  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
  }

  void OnTriggerEntry(Collider& other) override { Record("enter", other); }
  void OnTriggerExit(Collider& other) override { Record("exit", other); }
  void OnCollision(const Collision& collision) override {
    lastCollision = collision;
    Record("hit", *collision.collider);
  }

 private:
  void Record(const std::string& kind, Collider& other) {
    log.push_back(kind + ":" + other.Owner().Name());
    if (react) react(*this, kind, other);
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  PhysicsFixture() { engine_.AddSystem(&world_); }
  ~PhysicsFixture() override { engine_.RemoveSystem(&world_); }

  Scene& GetScene() { return engine_.GetScene(); }
  void Frames(int count) { engine_.RunFrames(count, kFrame); }

  SceneObject& Make(const char* name, const Vec3& position = Vec3{0.0f}, SceneObject* parent = nullptr) {
    SceneObject* o = GetScene().CreateObject(name, parent);
    o->SetPosition(position);
    return *o;
  }
  /// A static box (or a trigger box) of edge lengths `size`.
  SceneObject& Box(const char* name, const Vec3& position, const Vec3& size, bool trigger = false,
                   const Quat& rotation = Quat{1, 0, 0, 0}) {
    SceneObject& o = Make(name, position);
    o.SetRotation(rotation);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }
  /// A ball: a sphere collider on a rigid body of mass 1.
  SceneObject& Ball(const char* name, const Vec3& position, float radius = 0.5f, bool kinematic = false) {
    SceneObject& o = Make(name, position);
    auto* body = o.AddComponent<RigidBody>();
    body->SetKinematic(kinematic);
    o.AddComponent<SphereCollider>()->SetRadius(radius);
    return o;
  }
  static RigidBody& Body(SceneObject& o) { return *o.GetComponent<RigidBody>(); }
  static PhysicsProbe& Probe(SceneObject& o) {
    auto* probe = o.GetComponent<PhysicsProbe>();
    return probe != nullptr ? *probe : *o.AddComponent<PhysicsProbe>();
  }

  Engine engine_;
  PhysicsWorld world_;
};

}  // namespace rs::test
