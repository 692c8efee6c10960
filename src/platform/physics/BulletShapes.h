#pragma once
// Internal to the physics module (includes Bullet): turns collider geometry into Bullet shapes.

#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

class btTriangleInfoMap;

namespace rs {
class CollisionMesh;
class SceneObject;
}  // namespace rs

namespace rs::detail {

/// Bullet's acceleration structure for one CollisionMesh, shared by every collider that uses it.
struct MeshBackend {
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
  std::unique_ptr<btTriangleInfoMap> edges;
  MeshBackend();
  ~MeshBackend();
};

/// A collider's Bullet shape, built for the object's world scale.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  /// Keeps a mesh's shared structure alive as long as the shape uses it.
  std::shared_ptr<MeshBackend> mesh;
  /// Of the scaled shape, cubic world units (shares a body's mass among its colliders).
  float volume = 0.0f;
  /// A triangle surface (never part of a dynamic body's compound).
  bool concave = false;
};

/// Builds shapes from collider geometry. Faulty designer values (sizes that are not positive)
/// are reported with the object's path and replaced by the smallest size we simulate.
class BulletShapes {
 public:
  /// Sizes below this (after scale) are raised to it, so a collider scaled to zero stays sound.
  static constexpr float kMinExtent = 1e-4f;

  /// The shape for `geometry` under the signed world `scale`, centred on its own origin (the
  /// geometry's centre goes into the collider's transform). `convexOnly` turns a mesh into its
  /// hull. No shape for a mesh without triangles.
  static BuiltShape Build(const ColliderGeometry& geometry, const Vec3& scale, bool convexOnly,
                          const Collider& owner);
  /// Principal moments of a shape of `mass` about its own centre, kilogram square metres.
  static btVector3 Inertia(const btCollisionShape& shape, float mass);
  /// A mesh's shared structure, built (or finished) on the first call.
  static std::shared_ptr<MeshBackend> Backend(const CollisionMesh& mesh);
  /// Builds the tree of a mesh's structure without its edge records (Backend adds them).
  static void BuildTree(const CollisionMesh& mesh);
};

}  // namespace rs::detail
