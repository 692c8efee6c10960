#include "platform/physics/BulletWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/BodySetup.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace rs::detail {

namespace {

// Bodies slower than this (world units or radians per second) for two seconds go to sleep.
constexpr float kSleepSpeed = 0.1f;
constexpr float kSameTransformEpsilon = 1e-5f;

// Which pairs Bullet looks at: at least one side has a body, never two parts of one body, and
// solid-only pairs only where something dynamic can respond (kinematic and static solids pass
// through each other silently).
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const auto* a = Info(proxy0);
    const auto* b = Info(proxy1);
    if (a == nullptr || b == nullptr || !a->solid || !b->solid) return false;
    if (a->body == nullptr && b->body == nullptr) return false;
    if (a->body == b->body) return false;
    if (a->trigger || b->trigger) return true;
    return a->dynamic || b->dynamic;
  }

 private:
  static const ObjectInfo* Info(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return static_cast<const ObjectInfo*>(object->getUserPointer());
  }
};

// The body type and every collider type are final, so a component's type record tells what it is
// without the walk of a dynamic_cast (asked of every component of every moved object each step).
static_assert(std::is_final_v<RigidBody> && std::is_final_v<SphereCollider> && std::is_final_v<BoxCollider> &&
              std::is_final_v<CapsuleCollider> && std::is_final_v<MeshCollider>);

Collider* AsCollider(Component* c) {
  const TypeInfo* type = &c->GetType();
  const bool collider = type == &TypeOf<SphereCollider>() || type == &TypeOf<BoxCollider>() ||
                        type == &TypeOf<MeshCollider>() || type == &TypeOf<CapsuleCollider>();
  return collider ? static_cast<Collider*>(c) : nullptr;
}

RigidBody* AsBody(Component* c) { return &c->GetType() == &TypeOf<RigidBody>() ? static_cast<RigidBody*>(c) : nullptr; }

bool SameTransform(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kSameTransformEpsilon * kSameTransformEpsilon) return false;
  for (int r = 0; r < 3; ++r) {
    if ((a.getBasis()[r] - b.getBasis()[r]).length2() > kSameTransformEpsilon * kSameTransformEpsilon) return false;
  }
  return true;
}

// A kinematic body whose colliders are all triggers or surfaces (each its own object following the
// body) has nothing of its own to touch; out of Bullet's world it costs no bounds updates when moved.
bool NeedsWorld(const BodyState& b) { return !b.component->IsKinematic() || !b.parts.empty(); }

btTransform PoseOf(const SceneObject& object) { return ToBullet(object.Position(), object.Rotation()); }

btTransform ColliderPose(const ColliderState& c) {
  return ToBullet(c.owner->TransformPoint(c.component->Center()), c.owner->Rotation());
}

bool ObjectListens(const SceneObject& object) {
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    if ((object.ComponentAt(i)->Hooks() & hooks::kTrigger) != 0) return true;
  }
  return false;
}

// The one collider an object in the world stands for: its own, or a body's single part (nullptr
// for a body of several parts).
const ColliderState* SoleCollider(const btCollisionObject& object, const ObjectInfo& info) {
  if (info.collider != nullptr) return info.collider;
  return static_cast<const ColliderState*>(object.getCollisionShape()->getUserPointer());
}

// Some trigger hook that a touch of `self` reaches (on its object or its body's) hears `other`.
bool Hears(const ColliderState& self, const ColliderState& other) {
  const SceneObject* reached[2] = {self.owner, self.body != nullptr ? self.body->owner : nullptr};
  if (reached[1] == reached[0]) reached[1] = nullptr;
  for (const SceneObject* object : reached) {
    if (object == nullptr) continue;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
      const Component& c = *object->ComponentAt(i);
      if ((c.Hooks() & hooks::kTrigger) != 0 && c.HearsTriggerOf(*other.component)) return true;
    }
  }
  return false;
}

bool AskUnheard(const btCollisionObject& object0, const ObjectInfo& a, const btCollisionObject& object1,
                const ObjectInfo& b) {
  const ColliderState* c0 = SoleCollider(object0, a);
  const ColliderState* c1 = SoleCollider(object1, b);
  if (c0 == nullptr || c1 == nullptr || c0->component == nullptr || c1->component == nullptr) return false;
  return !(a.listens && Hears(*c0, *c1)) && !(b.listens && Hears(*c1, *c0));
}

// What a trigger pair keeps in its spare word (which Bullet's hashed pair cache only clears when it
// makes the pair): whether it was asked who hears it, the answer, and the count of trigger hooks
// that had joined the scene then (a new hook asks again); and the step of its last test, if that
// was its previous one.
constexpr uint64_t kAsked = 1u;
constexpr uint64_t kUnheard = 2u;
constexpr uint64_t kTested = 4u;
constexpr int kTestedShift = 3;
constexpr uint64_t kStepMask = (1u << 29) - 1u;
constexpr int kHooksShift = 32;

// Steps begun by any world, for the words above (pairs of one world see its steps in order).
uint32_t gStepsBegun = 0;

uint64_t WordOf(const btBroadphasePair& pair) { return reinterpret_cast<uintptr_t>(pair.m_internalInfo1); }
void SetWord(btBroadphasePair& pair, uint64_t word) { pair.m_internalInfo1 = reinterpret_cast<void*>(static_cast<uintptr_t>(word)); }
ObjectInfo* InfoOf(const btCollisionObject& object) { return static_cast<ObjectInfo*>(object.getUserPointer()); }

// A trigger pair is unheard when neither side has a trigger hook, or when no hook on either side
// hears the other.
bool Unheard(btBroadphasePair& pair, const btCollisionObject* object0, const btCollisionObject* object1) {
  const ObjectInfo* a = InfoOf(*object0);
  const ObjectInfo* b = InfoOf(*object1);
  if (a == nullptr || b == nullptr || (!a->trigger && !b->trigger)) return false;
  if (!a->listens && !b->listens) return true;
  const uint64_t hooks = static_cast<uint64_t>(SceneObject::TriggerListenersAdded()) << kHooksShift;
  uint64_t word = WordOf(pair);
  if ((word & kAsked) == 0 || (word >> kHooksShift) != (hooks >> kHooksShift)) {
    word = hooks | kAsked | (AskUnheard(*object0, *a, *object1, *b) ? kUnheard : 0u);
    SetWord(pair, word);
  }
  return (word & kUnheard) != 0;
}

// The step since which the object has stood exactly where it is now (bit for bit).
uint32_t StillSince(const btCollisionObject& object, ObjectInfo& info) {
  if (!info.seen || std::memcmp(&info.poseSeen, &object.getWorldTransform(), sizeof info.poseSeen) != 0) {
    info.poseSeen = object.getWorldTransform();
    info.seenSinceStep = gStepsBegun;
    info.seen = true;
  }
  return info.seenSinceStep;
}

// A heard trigger pair of two convex shapes that was tested in the previous step, and whose
// objects stand exactly where they stood then, would find the very contact it found then: its
// manifold already holds it. Tested every step, it was most of what a ball standing in a volume
// (at the end platform, all through the result screens) cost.
bool KeepsLastTest(btBroadphasePair& pair, const btCollisionObject& object0, const btCollisionObject& object1,
                   btCollisionDispatcher& dispatcher) {
  ObjectInfo* a = InfoOf(object0);
  ObjectInfo* b = InfoOf(object1);
  if (a == nullptr || b == nullptr || (!a->trigger && !b->trigger)) return false;
  const uint32_t still0 = StillSince(object0, *a);
  const uint32_t still1 = StillSince(object1, *b);
  const bool still = still0 != gStepsBegun && still1 != gStepsBegun;
  uint64_t word = WordOf(pair);
  const bool testedLastStep = (word & kTested) != 0 && ((word >> kTestedShift) & kStepMask) == ((gStepsBegun - 1u) & kStepMask);
  const bool keeps = still && testedLastStep && object0.getCollisionShape()->isConvex() &&
                     object1.getCollisionShape()->isConvex();
  word &= ~(kTested | (kStepMask << kTestedShift));
  // Tested now, or kept as tested: either way the manifold holds this step's contact.
  if (dispatcher.needsCollision(&object0, &object1)) {
    word |= kTested | ((static_cast<uint64_t>(gStepsBegun) & kStepMask) << kTestedShift);
  }
  SetWord(pair, word);
  return keeps;
}

// A trigger pair that no trigger hook could hear of keeps its place in Bullet's books (its pair,
// its algorithm and its contact manifold come and go exactly as if it were tested, so the order in
// which Bullet solves the real contacts stays the same) but is not tested: the ball's trigger
// would otherwise meet every track triangle near it, every step. Compounds and
// algorithms that make their manifold only on their first test are tested as usual.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!Unheard(pair, object0, object1) || object0->getCollisionShape()->isCompound() ||
      object1->getCollisionShape()->isCompound()) {
    if (!KeepsLastTest(pair, *object0, *object1, dispatcher)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!dispatcher.needsCollision(object0, object1)) return;
  if (pair.m_algorithm == nullptr) {
    const btCollisionObjectWrapper wrap0(nullptr, object0->getCollisionShape(), object0, object0->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrap1(nullptr, object1->getCollisionShape(), object1, object1->getWorldTransform(), -1, -1);
    pair.m_algorithm = dispatcher.findAlgorithm(&wrap0, &wrap1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (pair.m_algorithm == nullptr) return;
  }
  static btManifoldArray manifolds;  // main thread only; keeps its room between calls
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  if (manifolds.size() == 0) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

int CollisionFlags(bool trigger, int base) {
  int flags = base | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  return flags;
}

// Designer values outside their range are reported with the object's path and brought into it.
// The path is made only for a report: colliders join the world in play too (objects switched on).
void ValidateSettings(Collider& c, float& friction, float& bounciness, int& layer, float& reach) {
  const auto path = [&c] { return c.Owner().Path(); };
  if (!(friction >= 0.0f)) {
    log::error("{}: {}.friction must be 0 or more (got {}); using 0", path(), c.GetType().name, friction);
    friction = 0.0f;
  }
  if (!(bounciness >= 0.0f && bounciness <= 1.0f)) {
    log::error("{}: {}.bounciness must be from 0 to 1 (got {})", path(), c.GetType().name, bounciness);
    bounciness = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
  }
  if (!(reach >= 0.0f)) {
    log::error("{}: {}.continuousReach must be 0 or more (got {}); using 0", path(), c.GetType().name, reach);
    reach = 0.0f;
  }
  if (layer < 0 || layer > 31) {
    log::error("{}: {}.layer must be from 0 to 31 (got {}); using 0", path(), c.GetType().name, layer);
    layer = 0;
  }
}

// A fresh record in a free slot (records are kept for reuse, so joining allocates only when the
// world holds more than it ever did).
template <class State>
State& TakeSlot(std::vector<std::unique_ptr<State>>& slots, std::vector<int>& freeSlots) {
  int slot = static_cast<int>(slots.size());
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slots.push_back(std::make_unique<State>());
  }
  State& state = *slots[slot];
  state = State{};
  state.slot = slot;
  return state;
}

}  // namespace

BulletWorld::BulletWorld(const PhysicsWorldDef& def) : def_(def), gravity_(def.gravity) {
  BulletHeap::Install();
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  dispatcher_->setNearCallback(&NearCallback);
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBullet(gravity_));
  // Statics are updated by hand when they move; Bullet need not refresh every bound every step.
  world_->setForceUpdateAllAabbs(false);
  world_->getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
  emptyShape_ = std::make_unique<btEmptyShape>();
  gContactAddedCallback = &ContactTracker::OnContactAdded;
  colliders_.reserve(1024);
  movedObjects_.reserve(1024);
  freeColliderSlots_.reserve(1024);
  bodies_.reserve(64);
  freeBodySlots_.reserve(64);
  homeless_.reserve(1024);
  awakeStatics_.reserve(256);
  scratchColliders_.reserve(64);
  scratchStates_.reserve(64);
}

BulletWorld::~BulletWorld() {
  // Components outlive the world here: cut their links first, then take every object out of the
  // Bullet world before anything is deleted.
  for (auto& c : colliders_) {
    if (c->component != nullptr) c->component->state_.Set(nullptr);
    if (c->placed) c->owner->UnwatchPose();
    if (c->object != nullptr) world_->removeCollisionObject(c->object.get());
  }
  for (auto& b : bodies_) {
    if (b->component == nullptr) continue;
    b->component->velocity_ = ToVec(b->body->getLinearVelocity());
    b->component->angularVelocity_ = ToVec(b->body->getAngularVelocity());
    b->component->state_.Set(nullptr);
    if (b->inWorld) world_->removeRigidBody(b->body.get());
  }
  if (gContactAddedCallback == &ContactTracker::OnContactAdded) gContactAddedCallback = nullptr;
  colliders_.clear();
  bodies_.clear();
  world_.reset();
}

// ---- membership ----

void BulletWorld::AddCollider(Collider& collider) {
  if (collider.state_) return;
  ColliderState& c = TakeSlot(colliders_, freeColliderSlots_);
  c.component = &collider;
  c.owner = &collider.Owner();
  c.seq = nextSeq_++;
  collider.state_.Set(&c);
  ValidateSettings(collider, collider.friction_, collider.bounciness_, collider.layer_, collider.continuousReach_);
  ++colliderCount_;
  homeless_.push_back(&c);
}

void BulletWorld::RemoveCollider(Collider& collider) {
  ColliderState* c = collider.state_.Get();
  if (c == nullptr) return;
  Unplace(*c);
  std::erase(homeless_, c);
  contacts_.Forget(c->seq);
  collider.state_.Set(nullptr);
  const int slot = c->slot;
  *c = ColliderState{};
  freeColliderSlots_.push_back(slot);
  --colliderCount_;
}

void BulletWorld::RebuildCollider(Collider& collider) {
  if (ColliderState* c = collider.state_.Get()) MakeHomeless(*c);
}

void BulletWorld::AddBody(RigidBody& component) {
  if (component.state_) return;
  BodyState& b = TakeSlot(bodies_, freeBodySlots_);
  b.component = &component;
  b.owner = &component.Owner();
  b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, emptyShape_.get()));
  b.info.role = ObjectInfo::Role::Body;
  b.info.body = &b;
  b.body->setUserPointer(&b.info);
  const btTransform pose = PoseOf(*b.owner);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.poseVersion = b.owner->PoseVersion();
  if (!component.isKinematic_) {
    b.body->setLinearVelocity(ToBullet(component.velocity_));
    b.body->setAngularVelocity(ToBullet(component.angularVelocity_));
  }
  component.state_.Set(&b);
  b.dirty = true;
  bodiesDirty_ = true;
  ++bodyCount_;
  // Colliders below that were static or belonged to a body further up now belong to this one.
  DetachFromBodies(*b.owner);
}

void BulletWorld::RemoveBody(RigidBody& component) {
  BodyState* b = component.state_.Get();
  if (b == nullptr) return;
  component.velocity_ = component.isKinematic_ ? Vec3{0.0f} : ToVec(b->body->getLinearVelocity());
  component.angularVelocity_ = component.isKinematic_ ? Vec3{0.0f} : ToVec(b->body->getAngularVelocity());
  if (b->inWorld) RemoveBodyObject(*b->body, true);
  b->inWorld = false;
  scratchStates_.assign(b->parts.begin(), b->parts.end());
  scratchStates_.insert(scratchStates_.end(), b->followers.begin(), b->followers.end());
  component.state_.Set(nullptr);
  // Its colliders find their new home (a body further up, or none) at the next sync.
  for (ColliderState* c : scratchStates_) MakeHomeless(*c);
  const int slot = b->slot;
  *b = BodyState{};
  freeBodySlots_.push_back(slot);
  --bodyCount_;
}

void BulletWorld::RebuildBody(RigidBody& component) {
  BodyState* b = component.state_.Get();
  if (b == nullptr) return;
  b->dirty = true;
  bodiesDirty_ = true;
}

void BulletWorld::RebuildAttached(BodyState& b) {
  scratchStates_.assign(b.parts.begin(), b.parts.end());
  scratchStates_.insert(scratchStates_.end(), b.followers.begin(), b.followers.end());
  for (ColliderState* c : scratchStates_) MakeHomeless(*c);
  b.dirty = true;
  bodiesDirty_ = true;
}

void BulletWorld::DetachFromBodies(const SceneObject& root) {
  scratchColliders_.clear();
  root.GetComponentsInChildren<Collider>(scratchColliders_);
  for (Collider* collider : scratchColliders_) {
    ColliderState* c = collider->state_.Get();
    if (c != nullptr && c->placed && FindBody(*c->owner) != c->body) MakeHomeless(*c);
  }
}

BodyState* BulletWorld::FindBody(const SceneObject& object) {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
      if (RigidBody* body = AsBody(o->ComponentAt(i)); body != nullptr && body->state_) {
        return body->state_.Get();
      }
    }
  }
  return nullptr;
}

ColliderState* BulletWorld::ColliderInSlot(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(colliders_.size())) return nullptr;
  ColliderState* c = colliders_[slot].get();
  return c->component != nullptr && c->placed ? c : nullptr;
}

// ---- placing colliders ----

void BulletWorld::MakeHomeless(ColliderState& c) {
  const bool waiting = !c.placed;
  Unplace(c);
  if (!waiting || std::find(homeless_.begin(), homeless_.end(), &c) == homeless_.end()) homeless_.push_back(&c);
}

void BulletWorld::Place(ColliderState& c) {
  Collider& collider = *c.component;
  BodyState* b = FindBody(*c.owner);
  const bool dynamicBody = b != nullptr && !b->component->isKinematic_;
  const ColliderGeometry geometry = collider.Geometry();
  if (dynamicBody && geometry.kind == ColliderGeometry::Kind::Mesh && !geometry.convex) {
    log::error("{}: MeshCollider on a dynamic body must be convex; using its convex hull", c.owner->Path());
  }
  c.scale = c.owner->LossyScale();
  c.built = BulletShapes::Build(geometry, c.scale, dynamicBody, collider);
  c.placed = true;
  c.joinedAfterStep = stepsDone_;
  c.body = b;
  c.owner->WatchPose();
  c.poseVersion = c.owner->PoseVersion();
  if (c.built.shape == nullptr) return;  // a mesh without triangles: in the world, touching nothing
  c.built.shape->setUserPointer(&c);
  const btTransform world = ColliderPose(c);
  if (b == nullptr) {
    PlaceAsStatic(c, world);
    return;
  }
  c.local = PoseOf(*b->owner).inverse() * world;
  if (collider.isTrigger_ || c.built.concave) {
    PlaceAsFollower(c, *b, world);
    return;
  }
  c.inCompound = true;
  b->parts.push_back(&c);
  b->dirty = true;
  bodiesDirty_ = true;
}

void BulletWorld::PlaceAsStatic(ColliderState& c, const btTransform& world) {
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.built.shape.get());
  c.object->setWorldTransform(world);
  c.object->setCollisionFlags(CollisionFlags(c.component->isTrigger_, btCollisionObject::CF_STATIC_OBJECT));
  c.info = ObjectInfo{ObjectInfo::Role::Static, nullptr, &c, c.component->isTrigger_, false, true};
  c.info.listens = ColliderListens(c);
  c.object->setUserPointer(&c.info);
  world_->addCollisionObject(c.object.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  // Awake for one step so that a sleeping body it lands on notices it.
  awakeStatics_.push_back(&c);
}

void BulletWorld::PlaceAsFollower(ColliderState& c, BodyState& b, const btTransform& world) {
  auto follower = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, c.built.shape.get()));
  follower->setWorldTransform(world);
  follower->setInterpolationWorldTransform(world);
  const int kinematic = (follower->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT;
  follower->setCollisionFlags(CollisionFlags(c.component->isTrigger_, kinematic));
  follower->setActivationState(DISABLE_DEACTIVATION);
  c.info = ObjectInfo{ObjectInfo::Role::Follower, &b, &c, c.component->isTrigger_, false, true};
  c.info.listens = ColliderListens(c);
  follower->setUserPointer(&c.info);
  c.object = std::move(follower);
  AddBodyObject(*c.object, true);
  b.followers.push_back(&c);
  sweeper_.Add(c);
}

void BulletWorld::Unplace(ColliderState& c) {
  if (!c.placed) return;
  std::erase(awakeStatics_, &c);
  sweeper_.Remove(c);
  if (c.object != nullptr) {
    RemoveBodyObject(*c.object, c.info.role == ObjectInfo::Role::Follower);
    c.object.reset();
  }
  if (BodyState* b = c.body) {
    if (c.inCompound) {
      // The body's shape holds this one: take the body out until its rebuild before the next step.
      if (b->inWorld) RemoveBodyObject(*b->body, true);
      b->inWorld = false;
      b->body->setCollisionShape(emptyShape_.get());
      b->compound.reset();
      std::erase(b->parts, &c);
      b->dirty = true;
      bodiesDirty_ = true;
    } else {
      std::erase(b->followers, &c);
    }
  }
  c.built = BuiltShape{};
  c.placed = false;
  c.inCompound = false;
  c.body = nullptr;
  c.owner->UnwatchPose();
}

void BulletWorld::AddBodyObject(btCollisionObject& object, bool rigid) {
  if (rigid) {
    world_->addRigidBody(static_cast<btRigidBody*>(&object), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
  } else {
    world_->addCollisionObject(&object, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  }
}

void BulletWorld::RemoveBodyObject(btCollisionObject& object, bool rigid) {
  if (rigid) {
    world_->removeRigidBody(static_cast<btRigidBody*>(&object));
  } else {
    world_->removeCollisionObject(&object);
  }
}

// ---- bodies ----

void BulletWorld::RebuildBodyNow(BodyState& b) {
  if (b.inWorld) RemoveBodyObject(*b.body, true);
  b.inWorld = false;
  b.compound.reset();
  btCollisionShape* shape = emptyShape_.get();
  if (b.parts.size() == 1 && SameTransform(b.parts[0]->local, btTransform::getIdentity())) {
    shape = b.parts[0]->built.shape.get();
  } else if (!b.parts.empty()) {
    // The compound's own bounding tree pays off only for bodies of many parts.
    b.compound = std::make_unique<btCompoundShape>(b.parts.size() > 8, static_cast<int>(b.parts.size()));
    for (ColliderState* part : b.parts) b.compound->addChildShape(part->local, part->built.shape.get());
    shape = b.compound.get();
  }
  b.body->setCollisionShape(shape);
  b.info.dynamic = !b.component->isKinematic_;
  b.info.solid = !b.parts.empty();
  b.info.listens = BodyListens(b);
  BodySetup::SetMassProperties(b);
  BodySetup::ApplyDamping(b, lastStep_);
  b.body->setFlags(b.component->useGravity_ ? b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                            : b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setGravity(b.component->useGravity_ ? ToBullet(gravity_) : btVector3(0, 0, 0));
  const RigidBody& rb = *b.component;
  b.body->setLinearFactor(btVector3(rb.freezeX_ ? 0.0f : 1.0f, rb.freezeY_ ? 0.0f : 1.0f, rb.freezeZ_ ? 0.0f : 1.0f));
  b.body->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
  BodySetup::ApplyVelocityLimits(b);
  if (NeedsWorld(b)) {
    AddBodyObject(*b.body, true);
    b.inWorld = true;
  }
  if (b.info.dynamic) b.body->activate(true);
  b.dirty = false;
}

void BulletWorld::Teleport(BodyState& b) {
  const btTransform pose = PoseOf(*b.owner);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.poseVersion = b.owner->PoseVersion();
  if (b.inWorld) world_->updateSingleAabb(b.body.get());
  if (!b.component->isKinematic_) b.body->activate(true);
  for (ColliderState* c : b.followers) {
    const btTransform world = pose * c->local;
    c->object->setWorldTransform(world);
    c->object->setInterpolationWorldTransform(world);
    world_->updateSingleAabb(c->object.get());
    sweeper_.Restart(*c);
  }
  WatchAttached(b);
}

void BulletWorld::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBullet(gravity));
}

// ---- keeping up with the scene ----

bool BulletWorld::ColliderListens(const ColliderState& c) {
  return ObjectListens(*c.owner) || (c.body != nullptr && ObjectListens(*c.body->owner));
}

bool BulletWorld::BodyListens(const BodyState& b) {
  if (ObjectListens(*b.owner)) return true;
  for (const ColliderState* part : b.parts) {
    if (ObjectListens(*part->owner)) return true;
  }
  return false;
}

void BulletWorld::RefreshListeners() {
  // A trigger hook arrived on an object already in the world: the pairs nobody heard of before
  // are tested from the next step on.
  for (auto& slot : colliders_) {
    ColliderState& c = *slot;
    if (c.component != nullptr && c.placed && !c.info.listens) c.info.listens = ColliderListens(c);
  }
  for (auto& slot : bodies_) {
    BodyState& b = *slot;
    if (b.component != nullptr && !b.info.listens) b.info.listens = BodyListens(b);
  }
}

void BulletWorld::Sync() {
  if (SceneObject::TriggerListenersAdded() != listenersSeen_) {
    listenersSeen_ = SceneObject::TriggerListenersAdded();
    RefreshListeners();
  }
  SyncMovedBodies();
  SyncMovedColliders();
  // Placing may find more to place only through bodies, which are rebuilt after.
  for (size_t i = 0; i < homeless_.size(); ++i) Place(*homeless_[i]);
  homeless_.clear();
  if (bodiesDirty_) {
    bodiesDirty_ = false;
    for (auto& b : bodies_) {
      if (b->component != nullptr && b->dirty) RebuildBodyNow(*b);
    }
  }
}

void BulletWorld::SyncMovedBodies() {
  for (auto& slot : bodies_) {
    BodyState& b = *slot;
    if (b.component == nullptr || b.owner->PoseVersion() == b.poseVersion) continue;
    b.poseVersion = b.owner->PoseVersion();
    const btTransform pose = PoseOf(*b.owner);
    // A kinematic body moved by code travels there during the step (Bullet derives its velocity,
    // so it carries and pushes what it meets); a dynamic one is teleported.
    b.body->setWorldTransform(pose);
    if (!b.component->isKinematic_) {
      b.body->setInterpolationWorldTransform(pose);
      b.body->activate(true);
    }
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
  }
}

void BulletWorld::SyncMovedColliders() {
  // Only objects whose pose changed are looked at, never the whole track each step.
  SceneObject::TakeWatchedPoseChanges(movedObjects_);
  for (SceneObject* object : movedObjects_) {
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
      Collider* collider = AsCollider(object->ComponentAt(i));
      ColliderState* c = collider != nullptr ? collider->state_.Get() : nullptr;
      if (c != nullptr && c->placed && c->owner->PoseVersion() != c->poseVersion) ColliderMoved(*c);
    }
  }
}

void BulletWorld::ColliderMoved(ColliderState& c) {
  c.poseVersion = c.owner->PoseVersion();
  // A new parent may have put it under another body, and a new scale needs a new shape.
  if (FindBody(*c.owner) != c.body || c.owner->LossyScale() != c.scale) {
    MakeHomeless(c);
    return;
  }
  if (c.built.shape == nullptr) return;
  const btTransform world = ColliderPose(c);
  if (c.body == nullptr) {
    c.object->setWorldTransform(world);
    world_->updateSingleAabb(c.object.get());
    if (c.object->getActivationState() == ISLAND_SLEEPING &&
        std::find(awakeStatics_.begin(), awakeStatics_.end(), &c) == awakeStatics_.end()) {
      awakeStatics_.push_back(&c);
    }
    return;
  }
  BodyState& b = *c.body;
  const btTransform local = PoseOf(*b.owner).inverse() * world;
  if (c.inCompound) {
    if (!SameTransform(local, c.local)) {
      c.local = local;
      b.dirty = true;
      bodiesDirty_ = true;
    }
    return;
  }
  c.local = local;
  c.object->setWorldTransform(world);
  world_->updateSingleAabb(c.object.get());
  // A dynamic body set down by code was teleported; a kinematic one moved there.
  if (!b.component->isKinematic_) sweeper_.Restart(c);
}

void BulletWorld::WatchAttached(BodyState& b) {
  for (ColliderState* c : b.parts) c->poseVersion = c->owner->PoseVersion();
  for (ColliderState* c : b.followers) c->poseVersion = c->owner->PoseVersion();
}

void BulletWorld::WriteBack(BodyState& b) {
  const btTransform& pose = b.body->getWorldTransform();
  b.owner->SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
  b.poseVersion = b.owner->PoseVersion();
  for (ColliderState* c : b.followers) c->object->setWorldTransform(pose * c->local);
  WatchAttached(b);
}

void BulletWorld::SleepAwakenedStatics() {
  for (ColliderState* c : awakeStatics_) {
    if (c->object != nullptr) c->object->setActivationState(ISLAND_SLEEPING);
  }
  awakeStatics_.clear();
}

void BulletWorld::Step(float step) {
  RS_CHECK(!contacts_.Dispatching(), return, "PhysicsWorld::Step called from inside a physics callback");
  if (!(step > 0.0f)) return;
  if (step != lastStep_) {
    lastStep_ = step;
    for (auto& b : bodies_) {
      if (b->component != nullptr) BodySetup::ApplyDamping(*b, lastStep_);
    }
  }
  Sync();
  for (ColliderState* c : awakeStatics_) c->object->setActivationState(ACTIVE_TAG);
  for (auto& b : bodies_) {
    if (b->component == nullptr || !b->inWorld) continue;
    BodySetup::ApplyVelocityLimits(*b);
    b->stepStartVelocity = b->body->getLinearVelocity();
    b->stepStartAngularVelocity = b->body->getAngularVelocity();
  }
  sweeper_.Sweep(*world_, *filter_, stepsDone_);
  ++gStepsBegun;
  world_->stepSimulation(step, 0, step);
  ++stepsDone_;
  for (auto& b : bodies_) {
    if (b->component == nullptr || !b->inWorld || b->component->isKinematic_ || !b->body->isActive()) continue;
    BodySetup::ApplyVelocityLimits(*b);
    WriteBack(*b);
  }
  SleepAwakenedStatics();
  contacts_.Collect(*dispatcher_, *this, sweeper_.Passes());
  contacts_.Dispatch();
}

}  // namespace rs::detail
