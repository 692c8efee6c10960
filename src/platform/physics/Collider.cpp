#include "platform/physics/Collider.h"

#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {

detail::BulletWorld* Backend() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr ? &world->Backend() : nullptr;
}

void WarnNoWorld(const Component& c) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  log::warn("{}: {} became active while no PhysicsWorld exists; it stays out of physics (further "
            "cases are not reported)",
            c.Owner().Path(), c.GetType().name);
}

}  // namespace

RigidBody* RaycastHit::Body() const {
  const Collider* c = collider.Get();
  return c != nullptr ? c->AttachedBody() : nullptr;
}

Collider::~Collider() {
  if (state_) {
    if (detail::BulletWorld* world = Backend()) world->RemoveCollider(*this);
  }
}

void Collider::OnEnable() {
  if (detail::BulletWorld* world = Backend()) {
    world->AddCollider(*this);
  } else {
    WarnNoWorld(*this);
  }
}

void Collider::OnDisable() {
  if (!state_) return;
  if (detail::BulletWorld* world = Backend()) world->RemoveCollider(*this);
}

void Collider::GeometryChanged() {
  if (!state_) return;
  if (detail::BulletWorld* world = Backend()) world->RebuildCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  GeometryChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // A collider that changes kind leaves the world and joins anew: its pairs start over.
  detail::BulletWorld* world = Backend();
  if (!state_ || world == nullptr) return;
  world->RemoveCollider(*this);
  world->AddCollider(*this);
}

void Collider::SetFriction(float friction) {
  RS_CHECK(friction >= 0.0f, friction = 0.0f, "{}: friction must be 0 or more", Owner().Path());
  friction_ = friction;
}

void Collider::SetBounciness(float bounciness) {
  RS_CHECK(bounciness >= 0.0f && bounciness <= 1.0f, bounciness = std::clamp(bounciness, 0.0f, 1.0f),
           "{}: bounciness must be from 0 to 1", Owner().Path());
  bounciness_ = bounciness;
}

void Collider::SetLayer(int layer) {
  RS_CHECK(layer >= 0 && layer <= 31, layer = 0, "{}: layer must be from 0 to 31", Owner().Path());
  layer_ = layer;
}

RigidBody* Collider::AttachedBody() const {
  const detail::ColliderState* state = state_.Get();
  if (state == nullptr) return nullptr;
  // While waiting to be placed it already belongs to the body it will join.
  const detail::BodyState* body = state->placed ? state->body : detail::BulletWorld::FindBody(Owner());
  return body != nullptr ? body->component : nullptr;
}

bool Collider::InWorld() const { return state_ && IsActiveAndEnabled(); }

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
  detail::BulletWorld* world = Backend();
  if (!state_ || world == nullptr) return false;
  return world->RaycastCollider(*state_.Get(), origin, direction, maxDistance, hit);
}

}  // namespace rs
