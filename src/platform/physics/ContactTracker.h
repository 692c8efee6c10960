#pragma once
// Internal to the physics module (includes Bullet): turns Bullet's contact manifolds into trigger
// entry/exit and collision-begin callbacks.

#include "platform/physics/Collision.h"
#include "platform/physics/TriggerSweeper.h"
#include "platform/scene/Object.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace rs {
class Collider;
class Component;
}

namespace rs::detail {

class BulletWorld;
struct ColliderState;

/// Keeps the set of touching collider pairs from step to step. A pair begins when its shapes
/// overlap (triggers) or come within kTouchDistance (solids), and ends when Bullet drops its last
/// contact point (a little past separation, so resting contacts do not flicker). Pairs are keyed
/// by the colliders' join order, which gives every callback a stable order.
class ContactTracker {
 public:
  /// Solid colliders this close (world units) count as touching.
  static constexpr float kTouchDistance = 1e-3f;

  ContactTracker();

  /// Reads this step's manifolds and queues the callbacks: exits, then entries, then collisions.
  /// `passes` are the triggers continuous colliders went wholly through since the previous step:
  /// those of pairs that overlapped at neither step join the entries (in pair order) and leave
  /// again right after the entries-delivered notice.
  void Collect(btCollisionDispatcher& dispatcher, const BulletWorld& world, const std::vector<TriggerPass>& passes);
  /// Delivers what Collect queued. Safe against callbacks that disable, deactivate or destroy
  /// colliders and objects: a pair whose collider left the world delivers nothing more.
  void Dispatch();
  /// The collider that joined as `seq` left the world: its pairs end without an exit.
  void Forget(uint32_t seq);
  /// True while callbacks are being delivered.
  bool Dispatching() const { return dispatching_; }
  /// True while the step's trigger entries are being delivered.
  bool DeliveringEntries() const { return deliveringEntries_; }

  /// Bullet's contact-added hook: records which colliders a contact point joins (in the point's
  /// part ids), combines their materials and smooths contacts on triangle seams.
  static bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int part0,
                             int index0, const btCollisionObjectWrapper* wrap1, int part1, int index1);

 private:
  enum class EventKind : uint8_t { TriggerExit, TriggerEntry, Collision };

  struct Touch {
    uint64_t key = 0;
    ColliderState* a = nullptr;  // the one that joined first
    ColliderState* b = nullptr;
    bool trigger = false;
    float minDistance = 0.0f;
    int contactCount = 0;
    ContactPoint contacts[Collision::kMaxContacts];  // seen from a
    Vec3 relativeVelocity{0.0f};                     // of a relative to b
  };
  struct Pair {
    uint64_t key = 0;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
  };
  struct Event {
    EventKind kind = EventKind::TriggerEntry;
    Ref<Collider> a;
    Ref<Collider> b;
    uint32_t seqA = 0;
    uint32_t seqB = 0;
    int contactCount = 0;
    ContactPoint contacts[Collision::kMaxContacts];
    Vec3 relativeVelocity{0.0f};
  };

  void GatherTouches(btCollisionDispatcher& dispatcher, const BulletWorld& world);
  void AddPoint(const btManifoldPoint& point, ColliderState* c0, ColliderState* c1, bool trigger);
  void MergeTouches();
  void Diff();
  void QueuePasses(const std::vector<TriggerPass>& passes);
  void QueueBegin(const Touch& touch);
  void QueueExit(const Pair& pair);
  void DeliverAll(const std::vector<Event>& events);
  void Heard(Component& component);
  void TellEntriesDelivered();
  bool Deliver(const Event& event, bool sideA);
  static bool Live(const Event& event);

  std::vector<Touch> points_;   // one per contact point, before merging
  std::vector<Touch> touches_;  // this step's pairs, sorted by key
  std::vector<Pair> active_;    // pairs that have begun and not ended, sorted by key
  std::vector<Pair> nextActive_;
  std::vector<Event> exits_;
  std::vector<Event> entries_;
  std::vector<Event> collisions_;
  std::vector<Event> passExits_;         // of pairs that began and ended within the step
  std::vector<TriggerPass> passKeys_;    // this step's passes, sorted by pair
  std::vector<Ref<Component>> heard_;    // step listeners that got an entry this step
  bool dispatching_ = false;
  bool deliveringEntries_ = false;
};

}  // namespace rs::detail
