/*
 * Each call looks up the current PhysicsWorld anew and forwards to it, so no pointer is kept that
 * could outlive the world. Without one, a ray cast returns false and leaves `hit` as it was, and
 * SetGravity drops its value: a world created later starts with the gravity of its own
 * PhysicsWorldDef.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeInfo.h"

namespace rs {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr && world->Raycast(origin, direction, maxDistance, hit, layerMask);
}

Vec3 Physics::Gravity() {
  const PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr ? world->Gravity() : Vec3{0.0f};
}

void Physics::SetGravity(const Vec3& gravity) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(gravity);
}

void RegisterPhysicsComponents() {
  TypeRegistry::Register<RigidBody>();
  TypeRegistry::Register<SphereCollider>();
  TypeRegistry::Register<BoxCollider>();
  TypeRegistry::Register<CapsuleCollider>();
  TypeRegistry::Register<MeshCollider>();
}

}  // namespace rs
