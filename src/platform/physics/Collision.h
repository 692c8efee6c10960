#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

#include <array>

namespace rs {

class Collider;
class RigidBody;

/// One point where two solid colliders touch, in world space (world units).
struct ContactPoint {
  /// Midway between the two surfaces.
  Vec3 point{0.0f};
  /// Unit length, pointing from the other collider towards the receiving one.
  Vec3 normal{0.0f};
  /// Distance between the surfaces: negative while they overlap.
  float separation = 0.0f;
};

/// What OnCollision receives when two solid colliders start touching. Each side gets its own copy,
/// seen from that side: `collider` is always the other one. Valid for the duration of the call;
/// keep the handles, not the struct, if you need them later.
struct Collision {
  static constexpr int kMaxContacts = 4;

  /// The collider that was hit (the other side).
  Ref<Collider> collider;
  /// The receiving side's own collider.
  Ref<Collider> ownCollider;
  /// The other side's rigid body, or none when it is static.
  Ref<RigidBody> body;
  /// The first contact's normal: unit length, from the other collider towards the receiving one.
  Vec3 normal{0.0f};
  /// Velocity of the receiving side relative to the other at the first contact, world units per
  /// second (its length is the impact speed).
  Vec3 relativeVelocity{0.0f};
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;
};

}  // namespace rs
