#pragma once
#include "platform/core/Math.h"
#include "platform/physics/WorldLink.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

#include <utility>

namespace rs {

namespace detail {
struct BodyState;
class BodySetup;
class BulletWorld;
}  // namespace detail

/// How AddForce applies its vector.
enum class ForceMode {
  /// Newtons, spread over the next physics step (mass matters).
  Force,
  /// World units per second squared over the next step (mass ignored).
  Acceleration,
  /// Newton-seconds, at once (mass matters).
  Impulse,
  /// World units per second, at once (mass ignored).
  VelocityChange
};

/// A body moved by the simulation (dynamic) or only by code (kinematic). Its colliders are those
/// on its object and on descendants that have no body of their own nearer. The body's centre of
/// mass is its object's origin. After every physics step a dynamic body writes its pose to its
/// object's transform (no interpolation between steps); setting the transform from code teleports
/// it, and a kinematic body follows its transform (its motion over a step pushes what it meets).
/// Velocities are world units per second and radians per second. Main thread only.
class RigidBody final : public Component {
  RS_COMPONENT(RigidBody)

 public:
  static void Describe(Fields<RigidBody>& f);

  /// Kilograms, greater than 0.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  /// Slows the velocity: each second it is divided by about (1 + drag). 0 for none.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  /// The same for the angular velocity.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// A kinematic body is moved only by code, keeps no velocity of its own and is not pushed.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);

  /// Position freeze per world axis: the simulation never moves the body along a frozen axis
  /// (code still can). Rotation is never frozen. Freezing an axis drops the velocity along it.
  bool FreezePositionX() const { return freezeX_; }
  bool FreezePositionY() const { return freezeY_; }
  bool FreezePositionZ() const { return freezeZ_; }
  void SetFreezePosition(bool x, bool y, bool z);

  /// The angular speed is held at or below this, radians per second (greater than 0).
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  /// World units per second; zero for a kinematic body, whose own setting is ignored.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  /// Radians per second about each world axis (right-hand rule about the axis vector).
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& angularVelocity);
  /// Pushes the body's centre (ignored for a kinematic body).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  /// The body's pose, the same as its object's world pose between steps.
  Vec3 Position() const;
  Quat Rotation() const;
  /// Teleports the body (and its object): no velocity results, not even for a kinematic body.
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);

  /// A dynamic body at rest may sleep; setting its velocity, teleporting it or pushing it wakes it.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;
  ~RigidBody() override;

 private:
  friend class detail::BodySetup;
  friend class detail::BulletWorld;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeX_ = false;
  bool freezeY_ = false;
  bool freezeZ_ = false;
  float maxAngularVelocity_ = 7.0f;
  // Held here while the body is out of the world, so deactivating an object loses no motion.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  detail::WorldLink<detail::BodyState> state_;
};

}  // namespace rs
