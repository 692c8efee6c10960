#pragma once
// Internal to the physics module: applies a RigidBody's settings to its Bullet body.

namespace rs::detail {

struct BodyState;

/// Mass, inertia, drag and velocity limits of a body, from its component's settings. Faulty
/// designer values are reported with the object's path and replaced by the nearest sound one.
class BodySetup {
 public:
  /// Kinematic or dynamic flags, mass and inertia from the body's solid parts (their moments about
  /// the body's origin, mass shared by volume) and the sweep that keeps fast bodies from tunnelling.
  static void SetMassProperties(BodyState& body);
  /// Converts drag (the velocity divided by 1 + drag * step each step) into Bullet's damping.
  static void ApplyDamping(BodyState& body, float step);
  /// Drops the velocity along frozen axes and caps the angular speed.
  static void ApplyVelocityLimits(BodyState& body);
};

}  // namespace rs::detail
