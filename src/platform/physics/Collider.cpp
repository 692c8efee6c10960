/*
 * Connects a scene collider to the current physics world. Enabling it adds it to the backend,
 * disabling or destroying it takes it out, and state_ tells whether the backend holds a record for
 * it. Setters that affect the built shape go through GeometryChanged, while friction, bounciness
 * and layer are only stored. Calls that need the backend cope with there being no PhysicsWorld.
 * WorldBounds uses just the scene matrix and the geometry, so it also works outside the world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Log.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rs {

namespace {

detail::BulletWorld* Backend() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world != nullptr ? &world->Backend() : nullptr;
}

// The flag is shared by all colliders, so only the first case in the whole run is logged.
void WarnNoWorld(const Component& c) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  log::warn("{}: {} became active while no PhysicsWorld exists; it stays out of physics (further "
            "cases are not reported)",
            c.Owner().Path(), c.GetType().name);
}

/// Grows [min, max] to hold `point`.
void Include(Vec3& min, Vec3& max, const Vec3& point) {
  min = glm::min(min, point);
  max = glm::max(max, point);
}

/// The corners of the local box [lo, hi] taken to world space.
void IncludeBox(const Mat4& toWorld, const Vec3& lo, const Vec3& hi, Vec3& min, Vec3& max) {
  // The bits of `corner` pick the sides: 5 is binary 101, giving hi.x, lo.y and hi.z. All eight
  // are needed because a rotation can make any of them the outermost.
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local{(corner & 1) != 0 ? hi.x : lo.x, (corner & 2) != 0 ? hi.y : lo.y, (corner & 4) != 0 ? hi.z : lo.z};
    Include(min, max, Vec3{toWorld * glm::vec4(local, 1.0f)});
  }
}

}  // namespace

RigidBody* RaycastHit::Body() const {
  const Collider* c = collider.Get();
  return c != nullptr ? c->AttachedBody() : nullptr;
}

Collider::~Collider() {
  // Covers a collider destroyed while the backend still holds its record, which points back to
  // this component.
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
  // Outside the world there is no shape to rebuild, and the new value simply stays in its field.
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

void Collider::SetContinuous(bool continuous) {
  if (continuous_ == continuous) return;
  continuous_ = continuous;
  GeometryChanged();
}

void Collider::SetContinuousReach(float reach) {
  RS_CHECK(reach >= 0.0f, reach = 0.0f, "{}: continuousReach must be 0 or more", Owner().Path());
  if (continuousReach_ == reach) return;
  continuousReach_ = reach;
  GeometryChanged();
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

// Null both for a collider outside the world and for one without a body. Once placed, the recorded
// body counts and the hierarchy is not searched.
RigidBody* Collider::AttachedBody() const {
  const detail::ColliderState* state = state_.Get();
  if (state == nullptr) return nullptr;
  // While waiting to be placed it already belongs to the body it will join.
  const detail::BodyState* body = state->placed ? state->body : detail::BulletWorld::FindBody(Owner());
  return body != nullptr ? body->component : nullptr;
}

// Also true while the collider is waiting to be placed, since it has its state by then.
bool Collider::InWorld() const { return state_ && IsActiveAndEnabled(); }

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
  detail::BulletWorld* world = Backend();
  if (!state_ || world == nullptr) return false;
  return world->RaycastCollider(*state_.Get(), origin, direction, maxDistance, hit);
}

void Collider::WorldBounds(Vec3& min, Vec3& max) const {
  const Mat4& toWorld = Owner().LocalToWorldMatrix();
  const ColliderGeometry g = Geometry();
  // Starts as an inside-out box, so the first included point sets both ends.
  min = Vec3{std::numeric_limits<float>::infinity()};
  max = -min;
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      IncludeBox(toWorld, g.center - g.size * 0.5f, g.center + g.size * 0.5f, min, max);
      break;
    case ColliderGeometry::Kind::Sphere:
    case ColliderGeometry::Kind::Capsule: {
      // The box around the capsule's (or sphere's) reach along each local axis, then to world.
      Vec3 half{g.radius};
      if (g.kind == ColliderGeometry::Kind::Capsule) {
        // The height includes the caps, so half of it is the reach along the axis, but never less
        // than the radius. Radius 0.5 and height 2 reach 1; height 0.6 still reaches 0.5, a
        // sphere.
        const float along = std::max(g.radius, g.height * 0.5f);
        if (g.direction == CapsuleDirection::X) half.x = along;
        if (g.direction == CapsuleDirection::Y) half.y = along;
        if (g.direction == CapsuleDirection::Z) half.z = along;
      }
      IncludeBox(toWorld, g.center - half, g.center + half, min, max);
      break;
    }
    case ColliderGeometry::Kind::Mesh:
      if (g.mesh != nullptr) {
        for (const Vec3& v : g.mesh->Vertices()) Include(min, max, Vec3{toWorld * glm::vec4(v, 1.0f)});
      }
      break;
  }
  // Still inside out means that no point was included, as with a missing or empty mesh; the bounds
  // then shrink to the object's origin. Testing x is enough because Include updates all axes
  // together.
  if (min.x > max.x) min = max = Vec3{toWorld * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)};
}

}  // namespace rs
