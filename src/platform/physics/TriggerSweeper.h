#pragma once
// Internal to the physics module (includes Bullet): finds the triggers that continuous trigger
// colliders pass wholly through between two steps, which the overlap test of a step cannot see.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace rs::detail {

struct ColliderState;

/// A continuous collider (`mover`) went through `passed` on its way from the previous step.
struct TriggerPass {
  ColliderState* mover = nullptr;
  ColliderState* passed = nullptr;
};

/// Sweeps each continuous trigger of a body along its path since the previous step (a convex cast
/// of its own shape, against triggers only) and lists what it met. Only these colliders pay for a
/// sweep, and only in steps that move them farther than their own half-width; the rest of the
/// world is untouched.
class TriggerSweeper {
 public:
  TriggerSweeper();

  /// `c` was placed as a trigger of a body: if it asks for it (and its shape is convex), it is
  /// swept from its second step on (its first gives the place it starts from).
  void Add(ColliderState& c);
  /// `c` leaves the world or is placed anew.
  void Remove(ColliderState& c);
  /// `c` jumped to where it is now: it passes nothing on the way.
  void Restart(ColliderState& c);

  /// Before the step's collision detection, with every collider where the step will test it:
  /// fills Passes() with what each mover met since the previous step, skipping colliders that
  /// joined the world after step `stepsDone` (they were not there to be passed).
  void Sweep(const btCollisionWorld& world, const btOverlapFilterCallback& filter, uint32_t stepsDone);
  const std::vector<TriggerPass>& Passes() const { return passes_; }

 private:
  struct Mover {
    ColliderState* collider = nullptr;
    btTransform from = btTransform::getIdentity();
    float unsweptTravel2 = 0.0f;  // squared: moves this short are left to the overlap test
    float reach2 = 0.0f;          // squared: moves longer than this are jumps
    bool ready = false;  // `from` holds its place at the previous step
  };

  std::vector<Mover> movers_;
  std::vector<TriggerPass> passes_;
};

}  // namespace rs::detail
