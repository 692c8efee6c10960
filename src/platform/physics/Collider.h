#pragma once
#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/WorldLink.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace rs {

class CollisionMesh;
class RigidBody;

namespace detail {
struct ColliderState;
class BulletWorld;
}  // namespace detail

/// The axis along which a capsule stretches, in its object's local space.
enum class CapsuleDirection { X, Y, Z };
template <>
struct EnumNames<CapsuleDirection> {
  static constexpr const char* kName = "CapsuleDirection";
  static constexpr std::pair<const char*, CapsuleDirection> values[] = {
      {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}};
};

/// The shape a collider stands for, in its object's local space before the object's scale.
struct ColliderGeometry {
  enum class Kind { Sphere, Box, Capsule, Mesh };
  Kind kind = Kind::Sphere;
  /// Centre of the shape in the object's local space.
  Vec3 center{0.0f};
  /// Sphere and capsule radius.
  float radius = 0.5f;
  /// Box edge lengths.
  Vec3 size{1.0f};
  /// Capsule length from end to end, caps included.
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;
  /// Mesh triangles (shared, immutable); none gives a collider that touches nothing.
  std::shared_ptr<const CollisionMesh> mesh;
  /// Mesh used as its convex hull (required on dynamic bodies).
  bool convex = false;
};

/// Base of the collider components (SphereCollider, BoxCollider, CapsuleCollider, MeshCollider).
/// A collider on an object with a RigidBody, or on a descendant of one (nearest ancestor wins), is
/// part of that body; one with no body above it is static. It takes part in the physics world while
/// it is active and enabled and a PhysicsWorld exists; disabling it, deactivating its object or
/// destroying it takes it out at once, and it then fires no more trigger or collision callbacks
/// (no exit callback either: the pairs it was in are forgotten). The object's world scale applies
/// to the shape. Sizes are world units before scale. Main thread only.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  /// Centre of the shape in the object's local space (before scale).
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);
  /// A trigger reports overlaps (OnTriggerEntry / OnTriggerExit) and pushes nothing.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// A continuous trigger on a body also meets the triggers it passes wholly through between two
  /// steps (a small volume moving fast, or a whole frame's motion taken in one step): each such
  /// pass is reported as an entry and an exit in the same step, entry first, once. Passes are
  /// looked for along the straight path from the collider's place at the previous step to its
  /// place now, against triggers that were already in the world then, and only where the two did
  /// not overlap at either end (those pairs are reported as usual). A body teleported
  /// (RigidBody::SetPosition, or a dynamic body's transform set by code) passes nothing on the
  /// way, nor does a move of one step longer than ContinuousReach (taken as a jump: a kinematic
  /// body that code sets down elsewhere, following something that was teleported). A step that moves it less than its own half-width (a sphere's radius) is left to the
  /// usual overlap test and costs nothing more; a longer move costs one sweep of its shape. It
  /// applies to convex shapes (not meshes) and does nothing on solid or bodiless colliders.
  bool IsContinuous() const { return continuous_; }
  void SetContinuous(bool continuous);
  /// World units: the longest move of one step that a continuous collider is swept along.
  float ContinuousReach() const { return continuousReach_; }
  void SetContinuousReach(float reach);
  /// Friction of the surface, 0 (ice) upwards; a contact uses the average of both sides.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  /// Bounciness from 0 (no bounce) to 1; a contact uses the average of both sides.
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);
  /// Layer 0 to 31, matched against ray-cast layer masks (layer 2 is skipped by default casts).
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  /// The body this collider is part of while it is in the world, else nullptr (static or out).
  RigidBody* AttachedBody() const;
  /// True while this collider takes part in the current physics world.
  bool InWorld() const;

  /// Casts a ray against this collider alone (a trigger too), `maxDistance` world units along
  /// `direction` (any length but zero; infinity for no limit). A ray that starts inside the
  /// shape does not hit it. False, and `hit` untouched, on a miss or while out of the world.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const;

  /// The shape this collider stands for, in its object's local space.
  virtual ColliderGeometry Geometry() const = 0;

  /// The axis-aligned box around the shape in world space, from its geometry and its object's
  /// current transform; valid whether or not the collider is in a world (a template's collider is
  /// measured in its template's space). A mesh collider with no triangles gives a box of zero size
  /// at its object's origin.
  void WorldBounds(Vec3& min, Vec3& max) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// The fields every collider shares, for the Describe of each concrete collider.
  template <class T>
  static void DescribeCommon(Fields<T>& f) {
    f.Add("center", &Collider::center_)
        .Add("isTrigger", &Collider::isTrigger_)
        .Add("continuous", &Collider::continuous_)
        .Add("continuousReach", &Collider::continuousReach_)
        .Add("friction", &Collider::friction_)
        .Add("bounciness", &Collider::bounciness_)
        .Add("layer", &Collider::layer_);
  }
  /// Concrete colliders call this when their geometry changed, so the world rebuilds the shape.
  void GeometryChanged();
  /// Geometry of `kind` around this collider's centre, for the concrete colliders to complete.
  ColliderGeometry BaseGeometry(ColliderGeometry::Kind kind) const {
    ColliderGeometry g;
    g.kind = kind;
    g.center = center_;
    return g;
  }

 private:
  friend class detail::BulletWorld;

  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  bool continuous_ = false;
  float continuousReach_ = 4.0f;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;
  int layer_ = 0;
  detail::WorldLink<detail::ColliderState> state_;
};

}  // namespace rs
