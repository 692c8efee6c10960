#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rs {

namespace detail {
struct MeshBackend;
class BulletShapes;
}  // namespace detail

/// Triangles for MeshCollider, in the collider object's local space (world units before scale).
/// Immutable once made and shared between colliders through std::shared_ptr, so a track piece
/// instantiated a thousand times holds one copy. A triangle's front is the side that
/// (v1 - v0) x (v2 - v0) points to: clockwise seen from the front in our left-handed frame.
class CollisionMesh {
 public:
  /// Checks and takes the triangles: indices come in threes and each is below the vertex count;
  /// no coordinate is NaN or infinite. nullptr and `error` set on a fault.
  static std::shared_ptr<const CollisionMesh> Create(std::vector<Vec3> vertices,
                                                     std::vector<uint32_t> indices,
                                                     std::string& error);
  /// A closed box of edge lengths `size` centred on the origin.
  static std::shared_ptr<const CollisionMesh> Box(const Vec3& size);
  /// A ramp filling the box of `size` centred on the origin: the floor is level, the top rises
  /// along +Z from the bottom front edge (z = -size.z / 2) to the top back edge.
  static std::shared_ptr<const CollisionMesh> Wedge(const Vec3& size);
  /// A curved slab of track: its top surface, `width` wide, lies at y = 0 and its bottom
  /// `thickness` below. Its centre line starts at the origin heading +Z and turns about a vertical
  /// axis `radius` to the side, through `arcDegrees` (positive turns right, towards +X, like a
  /// positive rotation about up), in `segments` straight pieces (1 to 256).
  static std::shared_ptr<const CollisionMesh> CurvedStrip(float width, float thickness, float radius,
                                                          float arcDegrees, int segments);
  /// A hill slab `width` wide and `length` long: its top rises in a straight line from y = 0 at
  /// z = 0 to `height` at the middle of its length and falls back to y = 0 at z = `length`; its
  /// bottom lies `thickness` below the top everywhere.
  static std::shared_ptr<const CollisionMesh> Hill(float width, float thickness, float length, float height);

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  size_t TriangleCount() const { return indices_.size() / 3; }
  bool Empty() const { return indices_.empty(); }
  /// Builds the next part of these triangles' physics structure now (Bullet's tree, then its edge
  /// records), which is otherwise built whole when the first collider using them joins the world:
  /// work a level load can leave to idle frames before it. True once the structure is whole.
  bool PrepareForColliders() const;

 private:
  friend class detail::BulletShapes;

  CollisionMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);

  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
  // Bullet's acceleration structure for these triangles, built the first time a collider uses
  // them and shared by every collider after it.
  mutable std::shared_ptr<detail::MeshBackend> backend_;
};

}  // namespace rs
