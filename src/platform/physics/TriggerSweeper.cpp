#include "platform/physics/TriggerSweeper.h"

#include "platform/physics/BulletWorld.h"

#include <algorithm>

namespace rs::detail {

namespace {

// Moves shorter than this (world units) are never swept.
constexpr float kMinSweep = 1e-4f;

// How far the shape may move in a step and still be left to the step's own overlap test: its
// smallest half-width. Over such a move the shapes at the two ends overlap along the whole path,
// so a trigger in the way touches one of them unless it only grazes the shape's rim (as it may at
// any speed). Shapes we cannot measure are always swept.
float UnsweptTravel(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE:
      return static_cast<const btCapsuleShape&>(shape).getRadius();
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::min({half.x(), half.y(), half.z()});
    }
    default:
      return kMinSweep;
  }
}

const ObjectInfo* InfoOf(const btCollisionObject* object) {
  return static_cast<const ObjectInfo*>(object->getUserPointer());
}

// Collects every trigger the cast meets, not only the nearest, under the same pair rules as the
// step's own overlap test.
class PassCollector final : public btCollisionWorld::ConvexResultCallback {
 public:
  PassCollector(ColliderState& mover, const btOverlapFilterCallback& filter, uint32_t stepsDone,
                std::vector<TriggerPass>& out)
      : mover_(mover), filter_(filter), stepsDone_(stepsDone), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjectInfo* info = InfoOf(object);
    if (object == mover_.object.get() || info == nullptr || !info->trigger || info->collider == nullptr) return false;
    if (info->collider->joinedAfterStep >= stepsDone_) return false;
    if (!info->listens && !mover_.info.listens) return false;
    return filter_.needBroadphaseCollision(mover_.object->getBroadphaseHandle(), proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    if (const ObjectInfo* info = InfoOf(result.m_hitCollisionObject); info != nullptr && info->collider != nullptr) {
      out_.push_back(TriggerPass{&mover_, info->collider});
    }
    return m_closestHitFraction;  // left at 1: the cast goes on to the end of the path
  }

 private:
  ColliderState& mover_;
  const btOverlapFilterCallback& filter_;
  uint32_t stepsDone_;
  std::vector<TriggerPass>& out_;
};

}  // namespace

TriggerSweeper::TriggerSweeper() {
  movers_.reserve(8);
  passes_.reserve(32);
}

void TriggerSweeper::Add(ColliderState& c) {
  if (!c.component->IsContinuous() || c.object == nullptr || c.built.shape == nullptr || !c.built.shape->isConvex()) {
    return;
  }
  const float unswept = std::max(kMinSweep, UnsweptTravel(*c.built.shape));
  const float reach = c.component->ContinuousReach();
  movers_.push_back(Mover{&c, c.object->getWorldTransform(), unswept * unswept, reach * reach, false});
}

void TriggerSweeper::Remove(ColliderState& c) {
  std::erase_if(movers_, [&c](const Mover& m) { return m.collider == &c; });
}

void TriggerSweeper::Restart(ColliderState& c) {
  for (Mover& m : movers_) {
    if (m.collider == &c) m.ready = false;
  }
}

void TriggerSweeper::Sweep(const btCollisionWorld& world, const btOverlapFilterCallback& filter, uint32_t stepsDone) {
  passes_.clear();
  for (Mover& m : movers_) {
    const btTransform to = m.collider->object->getWorldTransform();
    const float travel2 = (to.getOrigin() - m.from.getOrigin()).length2();
    if (m.ready && travel2 > m.unsweptTravel2 && travel2 <= m.reach2) {
      PassCollector collector(*m.collider, filter, stepsDone, passes_);
      world.convexSweepTest(static_cast<const btConvexShape*>(m.collider->built.shape.get()), m.from, to, collector);
    }
    m.from = to;
    m.ready = true;
  }
}

}  // namespace rs::detail
