/*
 * Turns the contact points Bullet finds in a step into trigger entries, trigger exits and
 * collision callbacks. OnContactAdded stamps each new point with the slots of its two colliders;
 * Collect later reads those slots, reduces the points to one touch per collider pair, and compares
 * the pairs with those of the previous step to queue events. Dispatch then delivers the queues.
 * Pairs are identified by a key made from both colliders' sequence numbers, and the pair lists
 * stay sorted by it, which the comparison and the lookups depend on.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerStepListener.h"
#include "platform/scene/SceneObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

namespace rs::detail {

namespace {

// The collider a wrapper stands for: the first shape up the chain that carries one (a compound's
// part, or a triangle mesh above one of its triangles).
ColliderState* Resolve(const btCollisionObjectWrapper* wrap) {
  for (const btCollisionObjectWrapper* w = wrap; w != nullptr; w = w->m_parent) {
    if (void* state = w->getCollisionShape()->getUserPointer()) return static_cast<ColliderState*>(state);
  }
  // No shape in the chain carried a collider, so the object's own record decides; the result may
  // still be null.
  const auto* info = static_cast<const ObjectInfo*>(wrap->getCollisionObject()->getUserPointer());
  return info != nullptr ? info->collider : nullptr;
}

bool IsMeshTriangle(const btCollisionObjectWrapper* wrap) {
  return wrap->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE &&
         wrap->getCollisionObject()->getCollisionShape()->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

const ObjectInfo* InfoOf(const btCollisionObject* object) {
  return static_cast<const ObjectInfo*>(object->getUserPointer());
}

// A point's velocity as the step began, before the solver answered the contact.
btVector3 PointVelocity(const btCollisionObject* object, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (body == nullptr) return btVector3(0, 0, 0);
  const btVector3 arm = point - body->getCenterOfMassPosition();
  const auto* info = InfoOf(object);
  if (info != nullptr && info->role == ObjectInfo::Role::Body) {
    return info->body->stepStartVelocity + info->body->stepStartAngularVelocity.cross(arm);
  }
  return body->getVelocityInLocalPoint(arm);
}

// The first number fills the upper half, so sorting by key sorts by first, then second: (2, 5)
// gives 2 * 2^32 + 5 = 8589934597. Callers pass the lower number first to get one key per pair.
uint64_t KeyOf(uint32_t first, uint32_t second) { return (static_cast<uint64_t>(first) << 32) | second; }

}  // namespace

// Room set aside up front spares the usual step from allocating; the lists still grow past these
// sizes when needed.
ContactTracker::ContactTracker() {
  points_.reserve(256);
  touches_.reserve(128);
  active_.reserve(128);
  nextActive_.reserve(128);
  exits_.reserve(64);
  entries_.reserve(64);
  collisions_.reserve(64);
  passExits_.reserve(32);
  passKeys_.reserve(32);
  heard_.reserve(16);
}

bool ContactTracker::OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int part0,
                                    int index0, const btCollisionObjectWrapper* wrap1, int part1, int index1) {
  // Corrects normals at edges shared by neighbouring triangles, so that a body sliding over a flat
  // mesh does not catch on its inner seams. The triangle's side has to come first in the call,
  // hence the two mirrored branches.
  if (IsMeshTriangle(wrap1)) {
    btAdjustInternalEdgeContacts(cp, wrap1, wrap0, part1, index1);
  } else if (IsMeshTriangle(wrap0)) {
    btAdjustInternalEdgeContacts(cp, wrap0, wrap1, part0, index0);
  }
  ColliderState* c0 = Resolve(wrap0);
  ColliderState* c1 = Resolve(wrap1);
  // The part ids now say which colliders the point joins; nothing else reads them for our shapes.
  cp.m_partId0 = c0 != nullptr ? c0->slot : -1;
  cp.m_partId1 = c1 != nullptr ? c1->slot : -1;
  // Replaces Bullet's own combined values with the average of both sides: frictions 0.6 and 0.2
  // give 0.4.
  if (c0 != nullptr && c1 != nullptr) {
    cp.m_combinedFriction = 0.5f * (c0->component->Friction() + c1->component->Friction());
    cp.m_combinedRestitution = 0.5f * (c0->component->Bounciness() + c1->component->Bounciness());
  }
  return true;
}

// Passes go last because QueuePasses needs the pair lists from before and after this step, which
// Diff leaves behind.
void ContactTracker::Collect(btCollisionDispatcher& dispatcher, const BulletWorld& world,
                             const std::vector<TriggerPass>& passes) {
  GatherTouches(dispatcher, world);
  MergeTouches();
  Diff();
  if (!passes.empty()) QueuePasses(passes);
}

void ContactTracker::GatherTouches(btCollisionDispatcher& dispatcher, const BulletWorld& world) {
  points_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int count = manifold->getNumContacts();
    // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes have no
    // contact point.
    if (count == 0) continue;
    const ObjectInfo* info0 = InfoOf(manifold->getBody0());
    const ObjectInfo* info1 = InfoOf(manifold->getBody1());
    if (info0 == nullptr || info1 == nullptr) continue;
    const bool trigger = info0->trigger || info1->trigger;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      ColliderState* c0 = world.ColliderInSlot(point.m_partId0);
      ColliderState* c1 = world.ColliderInSlot(point.m_partId1);
      if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
      const btVector3 relative = PointVelocity(manifold->getBody0(), point.getPositionWorldOnA()) -
                                 PointVelocity(manifold->getBody1(), point.getPositionWorldOnB());
      Touch t;
      // Bullet may list the two bodies in either order, so the lower sequence number becomes `a`.
      // Numbers 7 and 3 thus give the same key as 3 and 7, and the signs below turn the normal and
      // velocity to match.
      const bool swap = c0->seq > c1->seq;
      t.a = swap ? c1 : c0;
      t.b = swap ? c0 : c1;
      t.key = KeyOf(t.a->seq, t.b->seq);
      t.trigger = trigger;
      t.minDistance = point.getDistance();
      t.contactCount = 1;
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      const float sign = swap ? -1.0f : 1.0f;
      t.contacts[0].point = ToVec((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      t.contacts[0].normal = ToVec(point.m_normalWorldOnB * sign);
      t.contacts[0].separation = point.getDistance();
      t.relativeVelocity = ToVec(relative * sign);
      points_.push_back(t);
    }
  }
}

void ContactTracker::MergeTouches() {
  // Deepest point first within a pair, so it leads the collision's contacts.
  std::sort(points_.begin(), points_.end(), [](const Touch& x, const Touch& y) {
    return x.key != y.key ? x.key < y.key : x.minDistance < y.minDistance;
  });
  touches_.clear();
  for (const Touch& p : points_) {
    // The first point of a pair is its deepest, so its distance and relative velocity stand for
    // the whole touch. Later points only add contacts until the array is full: of six points, the
    // four deepest are kept.
    if (touches_.empty() || touches_.back().key != p.key) {
      touches_.push_back(p);
      continue;
    }
    Touch& t = touches_.back();
    if (t.contactCount < Collision::kMaxContacts) t.contacts[t.contactCount++] = p.contacts[0];
  }
}

// Walks two key-sorted lists side by side. With touches {3, 5} and active pairs {5, 8}, pair 3
// begins, 5 carries on without an event, and 8 exits. Pairs are appended in key order, so the new
// list is sorted for the next step.
void ContactTracker::Diff() {
  nextActive_.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < touches_.size() || j < active_.size()) {
    if (j == active_.size() || (i < touches_.size() && touches_[i].key < active_[j].key)) {
      const Touch& t = touches_[i++];
      // The distance limit applies only to a pair's start. Once begun, a pair lasts while any
      // contact point remains, which stops it from flickering at the limit; one that is still too
      // far apart is not stored and is tested again next step.
      const float threshold = t.trigger ? 0.0f : kTouchDistance;
      if (t.minDistance > threshold) continue;
      nextActive_.push_back(Pair{t.key, t.trigger, Ref<Collider>(t.a->component), Ref<Collider>(t.b->component)});
      QueueBegin(t);
    } else if (i == touches_.size() || active_[j].key < touches_[i].key) {
      QueueExit(active_[j++]);
    } else {
      // The stored pair is carried over unchanged, so the trigger flag it began with decides
      // whether its end is reported.
      nextActive_.push_back(active_[j]);
      ++i;
      ++j;
    }
  }
  active_.swap(nextActive_);
}

void ContactTracker::QueuePasses(const std::vector<TriggerPass>& passes) {
  // A mover meets a mesh trigger once per triangle: one pass per pair, in pair order.
  passKeys_.assign(passes.begin(), passes.end());
  for (TriggerPass& p : passKeys_) {
    // From here on the two fields only mean lower and higher sequence number, no longer which
    // collider moved.
    if (p.mover->seq > p.passed->seq) std::swap(p.mover, p.passed);
  }
  const auto keyOf = [](const TriggerPass& p) { return KeyOf(p.mover->seq, p.passed->seq); };
  std::sort(passKeys_.begin(), passKeys_.end(), [&](const TriggerPass& x, const TriggerPass& y) { return keyOf(x) < keyOf(y); });
  const auto byKey = [](const Pair& pair, uint64_t key) { return pair.key < key; };
  // After Diff, active_ holds the pairs touching now and nextActive_ those touching before.
  const auto touching = [&](const std::vector<Pair>& pairs, uint64_t key) {
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key, byKey);
    return it != pairs.end() && it->key == key;
  };
  uint64_t last = 0;
  const size_t entriesBefore = entries_.size();
  for (const TriggerPass& p : passKeys_) {
    const uint64_t key = keyOf(p);
    // Sorting put repeats next to each other, so comparing with the last key is enough to drop
    // them. Pairs overlapping at either end of the step are left to Diff, which would otherwise
    // report them a second time.
    if (key == last || touching(active_, key) || touching(nextActive_, key)) continue;
    last = key;
    Event e;
    e.kind = EventKind::TriggerEntry;
    e.a = p.mover->component;
    e.b = p.passed->component;
    e.seqA = p.mover->seq;
    e.seqB = p.passed->seq;
    entries_.push_back(e);
    e.kind = EventKind::TriggerExit;
    // Kept apart from `exits_`, which is delivered before the entries; a pass has to report its
    // entry first.
    passExits_.push_back(e);
  }
  if (entries_.size() == entriesBefore) return;
  // Pass entries were appended behind those from Diff, so the joined list is put back into pair
  // order.
  std::sort(entries_.begin(), entries_.end(),
            [](const Event& x, const Event& y) { return KeyOf(x.seqA, x.seqB) < KeyOf(y.seqA, y.seqB); });
}

void ContactTracker::QueueBegin(const Touch& t) {
  Event e;
  e.kind = t.trigger ? EventKind::TriggerEntry : EventKind::Collision;
  e.a = t.a->component;
  e.b = t.b->component;
  e.seqA = t.a->seq;
  e.seqB = t.b->seq;
  if (!t.trigger) {
    e.contactCount = t.contactCount;
    std::copy(t.contacts, t.contacts + t.contactCount, e.contacts);
    e.relativeVelocity = t.relativeVelocity;
  }
  (t.trigger ? entries_ : collisions_).push_back(e);
}

void ContactTracker::QueueExit(const Pair& pair) {
  // Solid pairs end silently, as there is no callback for the end of a collision.
  if (!pair.trigger) return;
  Event e;
  e.kind = EventKind::TriggerExit;
  e.a = pair.a;
  e.b = pair.b;
  // The numbers are unpacked from the key because the colliders' states may already be gone.
  e.seqA = static_cast<uint32_t>(pair.key >> 32);
  e.seqB = static_cast<uint32_t>(pair.key & 0xFFFFFFFFu);
  exits_.push_back(e);
}

// Drops each pair that involves this collider without queuing an exit. Erasing keeps the remaining
// order, so the list stays valid for Diff.
void ContactTracker::Forget(uint32_t seq) {
  std::erase_if(active_, [seq](const Pair& p) {
    return static_cast<uint32_t>(p.key >> 32) == seq || static_cast<uint32_t>(p.key & 0xFFFFFFFFu) == seq;
  });
}

// Exits come before entries, so a collider moving from one trigger to another leaves the old one
// first. Pass exits wait until entries are delivered and listeners told, and collisions come last.
// The queues are cleared only at the end, since delivery walks them by reference.
void ContactTracker::Dispatch() {
  dispatching_ = true;
  DeliverAll(exits_);
  deliveringEntries_ = true;
  DeliverAll(entries_);
  deliveringEntries_ = false;
  TellEntriesDelivered();
  DeliverAll(passExits_);
  DeliverAll(collisions_);
  exits_.clear();
  entries_.clear();
  passExits_.clear();
  collisions_.clear();
  dispatching_ = false;
}

// Notes a component that received an entry and wants word once all entries are out. It is listed
// once however many entries it got.
void ContactTracker::Heard(Component& component) {
  if (dynamic_cast<TriggerStepListener*>(&component) == nullptr) return;
  for (const Ref<Component>& h : heard_) {
    if (h.Get() == &component) return;
  }
  heard_.push_back(Ref<Component>(&component));
}

void ContactTracker::TellEntriesDelivered() {
  for (size_t i = 0; i < heard_.size(); ++i) {
    // A later callback may have destroyed or disabled the component since it was noted, so the
    // handle is checked again. The cast cannot fail, because Heard admits only listeners.
    Component* c = heard_[i].Get();
    if (c != nullptr && c->IsActiveAndEnabled()) dynamic_cast<TriggerStepListener*>(c)->OnTriggerEntriesDelivered();
  }
  heard_.clear();
}

void ContactTracker::DeliverAll(const std::vector<Event>& events) {
  for (const Event& e : events) {
    // The second side hears the event only if it is still live after the first side's callbacks.
    if (Deliver(e, true)) Deliver(e, false);
  }
}

// An event counts only while both colliders exist, are enabled and hold the sequence numbers it
// was queued with. A different number means the state is not the one that made the contact, so the
// event is stale.
bool ContactTracker::Live(const Event& e) {
  const Collider* a = e.a.Get();
  const Collider* b = e.b.Get();
  if (a == nullptr || b == nullptr || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled()) return false;
  const ColliderState* sa = BulletWorld::StateOf(*a);
  const ColliderState* sb = BulletWorld::StateOf(*b);
  return sa != nullptr && sb != nullptr && sa->seq == e.seqA && sb->seq == e.seqB;
}

bool ContactTracker::Deliver(const Event& e, bool sideA) {
  if (!Live(e)) return false;
  Collider& self = sideA ? *e.a.Get() : *e.b.Get();
  Collider& other = sideA ? *e.b.Get() : *e.a.Get();
  Collision collision;
  if (e.kind == EventKind::Collision) {
    // Events store side a's view, with normals pointing from b to a. For side b a normal of (0, 1,
    // 0) becomes (0, -1, 0), and the velocity flips likewise.
    const float sign = sideA ? 1.0f : -1.0f;
    collision.collider = &other;
    collision.ownCollider = &self;
    collision.body = other.AttachedBody();
    collision.contactCount = e.contactCount;
    for (int k = 0; k < e.contactCount; ++k) {
      collision.contacts[k] = e.contacts[k];
      collision.contacts[k].normal *= sign;
    }
    collision.normal = collision.contacts[0].normal;
    collision.relativeVelocity = e.relativeVelocity * sign;
  }
  // Callbacks go to the collider's own object and to its body's object. The second is filled in
  // only when it differs, so no component is called twice for one side.
  SceneObject* targets[2] = {&self.Owner(), nullptr};
  if (RigidBody* body = self.AttachedBody(); body != nullptr && &body->Owner() != targets[0]) {
    targets[1] = &body->Owner();
  }
  for (SceneObject* target : targets) {
    if (target == nullptr) continue;
    // Index loop: a callback may add components to the object it runs on.
    for (size_t k = 0; k < target->ComponentCount(); ++k) {
      // Checked before each component, because the previous callback may have disabled or
      // destroyed either collider. Returning false also keeps the event from the other side.
      if (!Live(e)) return false;
      Component* c = target->ComponentAt(k);
      if (!c->IsActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::TriggerExit: c->OnTriggerExit(other); break;
        case EventKind::TriggerEntry:
          c->OnTriggerEntry(other);
          Heard(*c);
          break;
        case EventKind::Collision: c->OnCollision(collision); break;
      }
    }
  }
  return Live(e);
}

}  // namespace rs::detail
