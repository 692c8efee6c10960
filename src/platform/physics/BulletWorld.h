#pragma once
// Internal to the physics module: the Bullet side of PhysicsWorld. Only this library has Bullet's
// include path, so game code cannot include this header even by mistake.

#include "platform/physics/BulletShapes.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerSweeper.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rs {
class SceneObject;
}  // namespace rs

namespace rs::detail {

struct BodyState;
struct ColliderState;

/// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo {
  enum class Role : uint8_t {
    Body,      // a rigid body's own object, holding its solid convex colliders
    Follower,  // a trigger or triangle collider of a body, moved with it
    Static     // a collider without a body
  };
  Role role = Role::Static;
  BodyState* body = nullptr;
  ColliderState* collider = nullptr;  // Follower and Static
  bool trigger = false;
  bool dynamic = false;  // the object of a dynamic body
  bool solid = true;     // false for a body object without solid colliders
  // Some component that its trigger callbacks would reach has a trigger hook. A trigger pair in
  // which neither side listens is not tested: nobody could tell whether it touches.
  bool listens = true;
  // The object's pose when a step last looked, and the step that first saw it there: a trigger
  // pair of two objects that stand still need not be tested again.
  btTransform poseSeen = btTransform::getIdentity();
  uint32_t seenSinceStep = 0;
  bool seen = false;
};

/// A collider in the world.
struct ColliderState {
  Collider* component = nullptr;
  SceneObject* owner = nullptr;
  uint32_t seq = 0;  // order of joining the world: the stable order of callbacks
  int slot = -1;
  BodyState* body = nullptr;
  bool placed = false;      // has its shape (false while waiting to be placed)
  bool inCompound = false;  // one of its body's solid parts
  BuiltShape built;
  std::unique_ptr<btCollisionObject> object;  // Static and Follower
  ObjectInfo info;
  btTransform local = btTransform::getIdentity();  // relative to the body
  Vec3 scale{1.0f};                                 // world scale built into the shape
  uint32_t poseVersion = 0;                         // of the owner, when last taken in
  uint32_t joinedAfterStep = 0;                     // steps done when it was last placed
};

/// A rigid body in the world.
struct BodyState {
  RigidBody* component = nullptr;
  SceneObject* owner = nullptr;
  int slot = -1;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderState*> parts;
  std::vector<ColliderState*> followers;
  ObjectInfo info;
  uint32_t poseVersion = 0;
  // The velocities at the start of the current step: what contacts that begin in it report.
  btVector3 stepStartVelocity{0, 0, 0};
  btVector3 stepStartAngularVelocity{0, 0, 0};
  bool dirty = true;   // parts or settings changed: rebuilt before the next step or query
  bool inWorld = false;
};

/// Owns the Bullet world and keeps it in step with the scene's colliders and bodies.
class BulletWorld {
 public:
  explicit BulletWorld(const PhysicsWorldDef& def);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // ---- membership, from the components' enable and disable hooks ----
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// The collider's shape, trigger flag or similar changed: it is built anew.
  void RebuildCollider(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  /// Mass or drag changed.
  void RebuildBody(RigidBody& body);
  /// The body changed kind (kinematic or dynamic): its colliders are placed anew.
  void RebuildAttached(BodyState& body);

  // ---- body state ----
  static ColliderState* StateOf(const Collider& collider) { return collider.state_.Get(); }
  static BodyState* StateOf(const RigidBody& body) { return body.state_.Get(); }
  /// Teleports the body to its object's current pose, with no resulting velocity.
  void Teleport(BodyState& body);
  /// The nearest body at or above `object` that is in the world.
  static BodyState* FindBody(const SceneObject& object);

  // ---- stepping and queries ----
  /// Brings the Bullet world up to date with the scene (placements, rebuilds, moved poses).
  void Sync();
  void Step(float step);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
               uint32_t layerMask);
  bool RaycastCollider(ColliderState& collider, const Vec3& origin, const Vec3& direction,
                       float maxDistance, RaycastHit& hit);
  void EmitDebugLines(const PhysicsDebugLineSink& sink);

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);
  size_t ColliderCount() const { return colliderCount_; }
  size_t BodyCount() const { return bodyCount_; }
  /// The collider in `slot`, or nullptr (contact points carry slots).
  ColliderState* ColliderInSlot(int slot) const;
  bool DeliveringTriggerEntries() const { return contacts_.DeliveringEntries(); }

 private:
  void Place(ColliderState& c);
  void Unplace(ColliderState& c);
  void MakeHomeless(ColliderState& c);
  void PlaceAsStatic(ColliderState& c, const btTransform& world);
  void PlaceAsFollower(ColliderState& c, BodyState& b, const btTransform& world);
  void DetachFromBodies(const SceneObject& root);
  void RebuildBodyNow(BodyState& b);
  void SyncMovedBodies();
  void SyncMovedColliders();
  void ColliderMoved(ColliderState& c);
  void WriteBack(BodyState& b);
  void WatchAttached(BodyState& b);
  void SleepAwakenedStatics();
  static bool ColliderListens(const ColliderState& c);
  static bool BodyListens(const BodyState& b);
  void RefreshListeners();
  void AddBodyObject(btCollisionObject& object, bool rigid);
  void RemoveBodyObject(btCollisionObject& object, bool rigid);

  PhysicsWorldDef def_;
  Vec3 gravity_;
  float lastStep_ = 1.0f / 60.0f;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btEmptyShape> emptyShape_;

  std::vector<std::unique_ptr<ColliderState>> colliders_;  // by slot
  std::vector<int> freeColliderSlots_;
  std::vector<std::unique_ptr<BodyState>> bodies_;         // by slot
  std::vector<int> freeBodySlots_;
  std::vector<ColliderState*> homeless_;                   // waiting to be placed, in join order
  std::vector<ColliderState*> awakeStatics_;               // statics moved or added this step
  std::vector<SceneObject*> movedObjects_;                 // watched objects whose pose changed
  std::vector<Collider*> scratchColliders_;
  std::vector<ColliderState*> scratchStates_;
  size_t colliderCount_ = 0;
  size_t bodyCount_ = 0;
  uint32_t nextSeq_ = 1;
  uint32_t stepsDone_ = 0;
  uint32_t listenersSeen_ = 0;
  bool bodiesDirty_ = false;
  ContactTracker contacts_;
  TriggerSweeper sweeper_;
};

}  // namespace rs::detail
