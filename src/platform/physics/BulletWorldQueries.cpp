// BulletWorld's queries: ray casts and the debug view.
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace rs::detail {

namespace {

// A hit this close to the ray's start means the ray began inside (or on) the shape: like a player
// standing inside a volume, it does not see it.
constexpr float kInsideFraction = 1e-6f;
// Rays are clipped to the bounds of what they can hit, padded by this much (world units), so an
// unlimited ray keeps full precision.
constexpr float kClipPadding = 1.0f;

// Infinity is a valid maxDistance, since Clip cuts the ray to a finite box, but NaN, zero and
// negative lengths are refused. The direction need not have unit length, only enough to be
// normalized.
bool UsableRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return false;
  if (std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
  return glm::length(direction) > math::kEpsilon;
}

// Clips the ray [0, maxDistance] to a box; false when it misses the box.
bool Clip(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3 lo, btVector3 hi, float& t0,
          float& t1) {
  lo -= btVector3(kClipPadding, kClipPadding, kClipPadding);
  hi += btVector3(kClipPadding, kClipPadding, kClipPadding);
  t0 = 0.0f;
  t1 = maxDistance;
  // Each axis narrows the stretch to where the ray lies between that axis's two planes. With x
  // bounds 0 and 2, padded to -1 and 3, a ray from x = -10 along +x gets a = 9 and b = 13, so a
  // maxDistance of 100 ends as t0 = 9 and t1 = 13.
  for (int axis = 0; axis < 3; ++axis) {
    // A ray nearly parallel to the planes has no useful crossing to divide for; it is enough that
    // its origin lies between them.
    if (std::fabs(direction[axis]) < 1e-12f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    const float inv = 1.0f / direction[axis];
    float a = (lo[axis] - origin[axis]) * inv;
    float b = (hi[axis] - origin[axis]) * inv;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

// The range test comes first because shifting by a negative count, or by 32 or more, is undefined.
// Layer 3 needs mask bit 8.
bool OnLayers(const Collider& c, uint32_t mask) {
  const int layer = c.Layer();
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Static and Follower objects name their collider in ObjectInfo. A body's object can hold several,
// so there the shape that was hit names it through its user pointer.
ColliderState* ColliderOfHit(const btCollisionWorld::LocalRayResult& r) {
  const auto* info = static_cast<const ObjectInfo*>(r.m_collisionObject->getUserPointer());
  if (info == nullptr) return nullptr;
  if (info->role != ObjectInfo::Role::Body) return info->collider;
  const btCollisionShape* shape = r.m_collisionObject->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // For a compound, Bullet passes the child's index in m_triangleIndex; without a usable index
    // the hit counts as no collider.
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    shape = compound->getChildShape(child);
  }
  return static_cast<ColliderState*>(shape->getUserPointer());
}

// Finds the nearest solid collider on the wanted layers. needsCollision drops whole objects early;
// addSingleResult judges the single collider, which in a compound is known only once a child is
// hit.
class SceneRay final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  SceneRay(const btVector3& from, const btVector3& to, uint32_t mask)
      : ClosestRayResultCallback(from, to), mask_(mask) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    return info != nullptr && info->solid && !info->trigger;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    ColliderState* c = ColliderOfHit(r);
    // Returning the closest fraction unchanged skips this hit without shortening the ray, so a
    // collider on an unwanted layer at 0.3 does not hide a wanted one at 0.6.
    if (c == nullptr || c->component->IsTrigger() || !c->component->IsActiveAndEnabled() ||
        !OnLayers(*c->component, mask_) || r.m_hitFraction <= kInsideFraction) {
      return m_closestHitFraction;
    }
    // Set together with the base class's point, normal and fraction, so that all of them describe
    // the same hit.
    hit_ = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  ColliderState* Hit() const { return hit_; }

 private:
  uint32_t mask_;
  ColliderState* hit_ = nullptr;
};

// The caller has already picked the collider, so neither layers nor triggers are filtered here;
// only hits at the ray's start are ignored.
class SingleRay final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  // Bullet's default ray test against round shapes is approximate (millimetres off); GJK is exact.
  SingleRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction <= kInsideFraction) return m_closestHitFraction;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

void FillHit(const btCollisionWorld::ClosestRayResultCallback& cb, Collider& collider, float t0, float t1,
             RaycastHit& hit) {
  hit.point = ToVec(cb.m_hitPointWorld);
  hit.normal = math::Normalize(ToVec(cb.m_hitNormalWorld));
  // The fraction counts along the clipped stretch, not the caller's ray. With t0 = 9, t1 = 13 and
  // a fraction of 0.25 the distance is 10.
  hit.distance = t0 + cb.m_closestHitFraction * (t1 - t0);
  hit.collider = &collider;
}

class LineDrawer final : public btIDebugDraw {
 public:
  explicit LineDrawer(const PhysicsDebugLineSink& sink) : sink_(sink) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    sink_(ToVec(from), ToVec(to), ColorRGBA{color.x(), color.y(), color.z(), 1.0f});
  }
  void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int) override {}
  int getDebugMode() const override { return DBG_DrawWireframe; }

 private:
  const PhysicsDebugLineSink& sink_;
};

// The order decides: a trigger is yellow whatever its role, then statics are grey, kinematic
// bodies blue and dynamic ones green, darker when asleep. The kind is read through info->body, so
// a follower is coloured by its body's kind.
btVector3 DebugColour(const btCollisionObject& object) {
  const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
  if (info == nullptr) return btVector3(1, 0, 1);
  if (info->trigger) return btVector3(1.0f, 0.85f, 0.1f);
  if (info->role == ObjectInfo::Role::Static) return btVector3(0.6f, 0.6f, 0.6f);
  if (!info->body->info.dynamic) return btVector3(0.2f, 0.5f, 1.0f);
  return object.isActive() ? btVector3(0.2f, 0.9f, 0.3f) : btVector3(0.1f, 0.4f, 0.15f);
}

}  // namespace

bool BulletWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                          uint32_t layerMask) {
  if (!UsableRay(origin, direction, maxDistance)) return false;
  // Colliders may still be waiting for placement or have moved since the last step, so the bounds
  // and the test below need the world brought up to date first.
  Sync();
  const Vec3 dir = glm::normalize(direction);
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  float t0 = 0.0f;
  float t1 = 0.0f;
  if (!Clip(origin, dir, maxDistance, lo, hi, t0, t1)) return false;
  const btVector3 from = ToBullet(origin + dir * t0);
  const btVector3 to = ToBullet(origin + dir * t1);
  SceneRay ray(from, to, layerMask);
  world_->rayTest(from, to, ray);
  if (!ray.hasHit() || ray.Hit() == nullptr) return false;
  FillHit(ray, *ray.Hit()->component, t0, t1, hit);
  return true;
}

// Unlike Raycast this also hits triggers, and other colliders in the way do not matter. `hit` is
// written only on success.
bool BulletWorld::RaycastCollider(ColliderState& c, const Vec3& origin, const Vec3& direction, float maxDistance,
                                  RaycastHit& hit) {
  if (!UsableRay(origin, direction, maxDistance)) return false;
  Sync();
  // Read only after Sync, which may have just placed the collider.
  if (!c.placed || c.built.shape == nullptr || !c.component->IsActiveAndEnabled()) return false;
  btCollisionObject* object = c.object != nullptr ? c.object.get() : c.body->body.get();
  // A solid part of a body has no object of its own, so its pose comes from the body: with an
  // unrotated body at x = 5 and a local offset of 2, the shape is at x = 7.
  const btTransform world = c.object != nullptr ? c.object->getWorldTransform() : c.body->body->getWorldTransform() * c.local;
  btVector3 lo, hi;
  c.built.shape->getAabb(world, lo, hi);
  const Vec3 dir = glm::normalize(direction);
  float t0 = 0.0f;
  float t1 = 0.0f;
  if (!Clip(origin, dir, maxDistance, lo, hi, t0, t1)) return false;
  const btVector3 from = ToBullet(origin + dir * t0);
  const btVector3 to = ToBullet(origin + dir * t1);
  SingleRay ray(from, to);
  // Passing the collider's own shape, not the object's, keeps the other parts of the same body out
  // of the test.
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), object, c.built.shape.get(), world,
                                  ray);
  if (!ray.hasHit()) return false;
  FillHit(ray, *c.component, t0, t1, hit);
  return true;
}

void BulletWorld::EmitDebugLines(const PhysicsDebugLineSink& sink) {
  Sync();
  LineDrawer drawer(sink);
  world_->setDebugDrawer(&drawer);
  const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btCollisionObject& object = *objects[i];
    world_->debugDrawObject(object.getWorldTransform(), object.getCollisionShape(), DebugColour(object));
  }
  // The drawer lives on this function's stack, so the world must let go of it before returning.
  world_->setDebugDrawer(nullptr);
}

}  // namespace rs::detail
