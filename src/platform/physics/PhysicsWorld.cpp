/*
 * Owns the Bullet backend and the global pointer through which the rest of the module finds it.
 * Construction claims that pointer and destruction gives it up; in between, calls pass straight to
 * the backend.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"

namespace rs {

namespace {
PhysicsWorld* gCurrentWorld = nullptr;
}  // namespace

void PhysicsWorldDef::Describe(Fields<PhysicsWorldDef>& f) {
  f.Add("gravity", &PhysicsWorldDef::gravity).Add("solverIterations", &PhysicsWorldDef::solverIterations);
}

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def) {
  // A second world returns before `impl_` is set: the first stays current, and the forwarding
  // calls on the refused one do nothing or return zero or false.
  RS_CHECK(gCurrentWorld == nullptr, return, "a second PhysicsWorld while one exists");
  impl_ = std::make_unique<detail::BulletWorld>(def);
  gCurrentWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
  // A refused world must not unhook the real one. `impl_` is destroyed after this body, so
  // Current() is already null while the backend goes down.
  if (gCurrentWorld == this) gCurrentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return gCurrentWorld; }

void PhysicsWorld::StepPhysics(Engine&, float step) { Step(step); }

void PhysicsWorld::Step(float step) {
  if (impl_) impl_->Step(step);
}

Vec3 PhysicsWorld::Gravity() const { return impl_ ? impl_->Gravity() : Vec3{0.0f}; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  if (impl_) impl_->SetGravity(gravity);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask) {
  return impl_ && impl_->Raycast(origin, direction, maxDistance, hit, layerMask);
}

bool PhysicsWorld::DeliveringTriggerEntries() const { return impl_ && impl_->DeliveringTriggerEntries(); }

void PhysicsWorld::EmitDebugLines(const PhysicsDebugLineSink& sink) {
  // Calling an empty std::function would throw, so no sink means no work.
  if (impl_ && sink) impl_->EmitDebugLines(sink);
}

size_t PhysicsWorld::ColliderCount() const { return impl_ ? impl_->ColliderCount() : 0; }

size_t PhysicsWorld::BodyCount() const { return impl_ ? impl_->BodyCount() : 0; }

}  // namespace rs
