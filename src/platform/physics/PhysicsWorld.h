#pragma once
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflection.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace rs {

namespace detail {
class BulletWorld;
}

/// Settings of the physics world; the app reads them from content data ("PhysicsSettings").
struct PhysicsWorldDef {
  static constexpr const char* kRecordName = "PhysicsSettings";
  static void Describe(Fields<PhysicsWorldDef>& f);

  /// World units per second squared.
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  /// Constraint solver iterations per step; more is stiffer and slower.
  int solverIterations = 10;
};

/// Receives one line of the physics debug view: world-space end points and a colour.
using PhysicsDebugLineSink = std::function<void(const Vec3& from, const Vec3& to, const ColorRGBA& color)>;

/// The rigid-body world, on Bullet. Add it to the Engine (AddSystem) before the scene is built:
/// while it exists it is the current world, which colliders and bodies join when they become
/// active (a component enabled while no world exists stays out of physics). In each fixed step,
/// after the physics-step hooks, it takes in the poses code has set, simulates one step, writes
/// the dynamic bodies' poses back and then delivers trigger entry/exit and collision callbacks:
/// exits, entries, the entries-delivered notice (TriggerStepListener), the exits of pairs that
/// began and ended within the step (continuous colliders), then collisions; each kind in a stable
/// order (the order in which the colliders joined the world).
/// The same scene and inputs give bit-identical results on the same build. Main thread only.
class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(const PhysicsWorldDef& def = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The world that exists now, or nullptr.
  static PhysicsWorld* Current();

  /// Engine slot: one step of `step` seconds (the fixed step) with its callbacks.
  void StepPhysics(Engine& engine, float step) override;
  /// The same outside an Engine frame (tools, benchmarks).
  void Step(float step);

  /// World units per second squared, for every body that uses gravity.
  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  /// The closest solid collider on `layerMask` that the ray meets within `maxDistance` world units
  /// (infinity for no limit) along `direction` (any non-zero length). Triggers are never hit, nor
  /// a collider the ray starts inside. False, and `hit` untouched, when nothing is hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask);

  /// True while this step's trigger entries are being delivered: a component that gets one then
  /// and is a TriggerStepListener hears OnTriggerEntriesDelivered once they are all in.
  bool DeliveringTriggerEntries() const;

  /// The `--physics-debug` view: whether the renderer should draw it.
  bool DebugViewEnabled() const { return debugView_; }
  void SetDebugViewEnabled(bool enabled) { debugView_ = enabled; }
  /// Emits the outline of every collider in the world as line segments: static grey, dynamic
  /// green (dark while asleep), kinematic blue, triggers yellow.
  void EmitDebugLines(const PhysicsDebugLineSink& sink);

  /// Colliders and bodies in the world now (for tools and tests).
  size_t ColliderCount() const;
  size_t BodyCount() const;

  /// The Bullet side, for this module's own components.
  detail::BulletWorld& Backend() { return *impl_; }

 private:
  std::unique_ptr<detail::BulletWorld> impl_;
  bool debugView_ = false;
};

}  // namespace rs
