/*
 * Follows physics components from scene data into the world. JSON fields are read into components
 * made through the type registry, then either checked through their getters or added to an object
 * and simulated. Other tests capture the log to see how bad values are reported, and count bodies
 * and colliders to see that template instances are separate. The registry has to be filled before
 * anything is loaded, which the fixture's constructor takes care of.
 */
#include "support/PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "platform/scene/TypeInfo.h"

#include <nlohmann/json.hpp>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>

namespace rs::test {
namespace {

// Enough of a loader for fields that hold no references.
class PlainContext final : public LoadContext {
 public:
  // A reference is dropped without an error, so data that holds one must not be read through this
  // context.
  void DeferRef(RefBase&, std::string, const TypeInfo*, const char*) override {}
  const Template* ResolveTemplate(const std::string&, std::string& error) override {
    error = "no templates here";
    return nullptr;
  }
  void PushField(std::string_view) override {}
  void PopField() override {}
};

// Makes the registered component `type` and reads `fields` into it, as scene data would.
std::unique_ptr<Component> Load(const char* type, const char* fields, std::string& error) {
  const TypeInfo* info = TypeRegistry::Find(type);
  // A type that is not registered and one that is registered without a create function end in the
  // same error.
  if (info == nullptr || !info->create) {
    error = std::string("no component type ") + type;
    return nullptr;
  }
  std::unique_ptr<Component> c = info->create();
  PlainContext context;
  // Casting to void* gives the start of the complete object, whatever its real type, which can
  // differ from the address of its Component part. `fields` has to be well-formed JSON, because
  // parse throws on anything else.
  if (!ReadFields(dynamic_cast<void*>(c.get()), info->fields, type, nlohmann::json::parse(fields), context, error)) {
    return nullptr;
  }
  return c;
}

template <class T>
std::unique_ptr<T> LoadAs(const char* type, const char* fields) {
  std::string error;
  std::unique_ptr<Component> c = Load(type, fields, error);
  // A failed load is recorded here with its reason but does not stop the test, so callers assert
  // on the result before reading from it.
  EXPECT_NE(c, nullptr) << error;
  return std::unique_ptr<T>(dynamic_cast<T*>(c.release()));
}

class PhysicsDataTest : public PhysicsFixture {
 protected:
  // gtest builds a new fixture for each test, so this can run several times in one process and
  // registering has to bear repeats.
  PhysicsDataTest() { RegisterPhysicsComponents(); }
};

TEST_F(PhysicsDataTest, EveryDesignerFieldLoadsFromData) {
  // The Y freeze is false between two that are true, so a mix-up between Y and a neighbouring axis
  // would show.
  auto body = LoadAs<RigidBody>("RigidBody", R"({"mass": 3, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
      "isKinematic": true, "freezePositionX": true, "freezePositionY": false, "freezePositionZ": true,
      "maxAngularVelocity": 50})");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Mass(), 3.0f);
  EXPECT_EQ(body->Drag(), 0.5f);
  EXPECT_EQ(body->AngularDrag(), 0.1f);
  EXPECT_FALSE(body->UseGravity());
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_TRUE(body->FreezePositionX());
  EXPECT_FALSE(body->FreezePositionY());
  EXPECT_TRUE(body->FreezePositionZ());
  EXPECT_EQ(body->MaxAngularVelocity(), 50.0f);

  auto box = LoadAs<BoxCollider>("BoxCollider", R"({"size": [2, 1, 4], "center": [0, 0.5, 0], "friction": 0.2,
      "bounciness": 0.5, "layer": 4, "isTrigger": true})");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), (Vec3{2, 1, 4}));
  EXPECT_EQ(box->Center(), (Vec3{0, 0.5f, 0}));
  EXPECT_EQ(box->Friction(), 0.2f);
  EXPECT_EQ(box->Bounciness(), 0.5f);
  EXPECT_EQ(box->Layer(), 4);
  EXPECT_TRUE(box->IsTrigger());

  auto sphere = LoadAs<SphereCollider>("SphereCollider", R"({"radius": 2})");
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->Radius(), 2.0f);

  auto pole = LoadAs<CapsuleCollider>("CapsuleCollider", R"({"radius": 0.25, "height": 3, "direction": "Z"})");
  ASSERT_NE(pole, nullptr);
  // The data gives the direction by its name, not by a number.
  EXPECT_EQ(pole->Direction(), CapsuleDirection::Z);
  EXPECT_EQ(pole->Height(), 3.0f);
  EXPECT_EQ(pole->Radius(), 0.25f);

  auto deck = LoadAs<MeshCollider>("MeshCollider", R"({"shape": "CurvedStrip", "size": [3, 0.5, 0],
      "arcDegrees": -45, "arcRadius": 6, "segments": 8, "convex": false})");
  ASSERT_NE(deck, nullptr);
  // Only the shape and the convex flag are read back; for the size, arc and segments it is enough
  // that they load without an error.
  EXPECT_EQ(deck->Shape(), MeshShape::CurvedStrip);
  EXPECT_FALSE(deck->Convex());
}

// Collects what the engine log says while it lives.
class LogCapture {
 public:
  // The ring keeps the last 32 messages and drops older ones, so a test that logs more than that
  // could miss an early line.
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32)) {
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    // The default logger outlives the test, so the sink has to be taken out again. Comparing
    // pointers removes this one and leaves the logger's other sinks in place.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
  }
  bool Said(const std::string& text) const {
    for (const std::string& line : sink_->last_formatted()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

TEST_F(PhysicsDataTest, OutOfRangeDesignerValuesAreReportedWithTheObjectAndStillSimulate) {
  // Capturing starts before the components are made, so a report is caught whether it comes on
  // loading, on joining the object or during a step.
  LogCapture log;
  std::string error;
  SceneObject& ball = Make("ball", Vec3{0, 5, 0});
  // A component has no owner while Load fills it, so the path "/ball" in the expected messages can
  // only be known once it has been added.
  ball.AddComponent(Load("RigidBody", R"({"mass": 0, "drag": -1})", error));
  // Three bad values in one component: each must get its own message, not just the first.
  ball.AddComponent(Load("SphereCollider", R"({"radius": -1, "friction": -2, "layer": 40})", error));
  Box("floor", Vec3{0, -0.5f, 0}, Vec3{10, 1, 10});
  Frames(90);
  EXPECT_TRUE(log.Said("/ball: RigidBody.mass must be greater than 0"));
  EXPECT_TRUE(log.Said("/ball: RigidBody.drag must be 0 or more"));
  EXPECT_TRUE(log.Said("/ball: SphereCollider.radius must be greater than 0"));
  EXPECT_TRUE(log.Said("/ball: SphereCollider.friction must be 0 or more"));
  EXPECT_TRUE(log.Said("/ball: SphereCollider.layer must be from 0 to 31"));
  // A tiny ball, but a sound one: it fell and lies on the floor.
  EXPECT_NEAR(ball.Position().y, 0.0f, 0.01f);
  // Layer 40 is outside 0 to 31 and falls back to 0.
  EXPECT_EQ(ball.GetComponent<SphereCollider>()->Layer(), 0);
}

// A cart: a kinematic body with a raised box, a trigger sensor, a switched-off pole and a curved deck.
std::unique_ptr<Template> Cart() {
  auto root = std::make_unique<SceneObject>("cart");
  auto* body = root->AddComponent<RigidBody>();
  body->SetKinematic(true);
  auto* box = root->AddComponent<BoxCollider>();
  box->SetSize({2, 1, 4});
  box->SetCenter({0, 0.5f, 0});
  auto sensor = std::make_unique<SceneObject>("sensor");
  auto* sphere = sensor->AddComponent<SphereCollider>();
  sphere->SetRadius(2.0f);
  sphere->SetTrigger(true);
  SceneObject* raw = sensor.get();
  // The call is made on the child and hands over the child's ownership at the same time, so it
  // goes through a plain pointer taken before the move.
  raw->SetParentOfDetached(root.get(), std::move(sensor));
  auto pole = std::make_unique<SceneObject>("pole");
  // Switched off before the template is made, so that each instance has to carry the disabled
  // state over.
  pole->AddComponent<CapsuleCollider>()->SetEnabled(false);
  raw = pole.get();
  raw->SetParentOfDetached(root.get(), std::move(pole));
  auto deck = std::make_unique<SceneObject>("deck");
  // Three units down, the deck is out of the way of a ray that comes from above and should meet
  // the box.
  deck->SetLocalPosition({0, -3, 0});
  deck->AddComponent<MeshCollider>()->SetProceduralShape(MeshShape::CurvedStrip, {3, 0.5f, 0}, -45.0f, 6.0f, 8);
  raw = deck.get();
  raw->SetParentOfDetached(root.get(), std::move(deck));
  return std::make_unique<Template>(std::move(root), "cart");
}

TEST_F(PhysicsDataTest, EachInstanceOfATemplateIsItsOwnPartOfTheWorld) {
  auto cart = Cart();
  SceneObject* first = GetScene().Instantiate(*cart, {0, 0, 0}, Quat{1, 0, 0, 0});
  SceneObject* second = GetScene().Instantiate(*cart, {20, 0, 0}, Quat{1, 0, 0, 0});
  Frames(1);
  EXPECT_EQ(world_.BodyCount(), 2u);
  // Each cart brings three: the box, the sensor and the deck.
  EXPECT_EQ(world_.ColliderCount(), 6u);  // the disabled pole of each is out
  RaycastHit hit;
  // The sensor's radius of 2 puts its top at y = 2, above the box, yet the hit is expected at 1:
  // this ray passes through triggers.
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 20.0f, hit, kAllLayers));
  // It has to be the second cart's own body, which shows that the copies don't share one.
  EXPECT_EQ(hit.Body(), second->GetComponent<RigidBody>());
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);  // the box's top: centre raised by 0.5, half height 0.5
  GetScene().Destroy(first);
  Frames(1);
  EXPECT_EQ(world_.BodyCount(), 1u);
  // Destroying the root takes its children's colliders out too, while the second cart keeps all
  // three of its own.
  EXPECT_EQ(world_.ColliderCount(), 3u);
}

}  // namespace
}  // namespace rs::test
