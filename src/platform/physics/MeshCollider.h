#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

#include <memory>
#include <string>
#include <vector>

namespace rs {

/// Where a MeshCollider's triangles come from: set by code (SetMesh / SetTriangles) or one of the
/// procedural track shapes of CollisionMesh, sized by the collider's fields.
enum class MeshShape { Custom, Box, Wedge, CurvedStrip, Hill };
template <>
struct EnumNames<MeshShape> {
  static constexpr const char* kName = "MeshShape";
  static constexpr std::pair<const char*, MeshShape> values[] = {{"Custom", MeshShape::Custom},
                                                                 {"Box", MeshShape::Box},
                                                                 {"Wedge", MeshShape::Wedge},
                                                                 {"CurvedStrip", MeshShape::CurvedStrip},
                                                                 {"Hill", MeshShape::Hill}};
};

/// A collider made of triangles. Static or on a kinematic body it collides as the triangle surface
/// (track parts); `convex` makes it the convex hull of its vertices, which dynamic bodies need
/// (a non-convex mesh on a dynamic body is used as its hull, with an error in the log).
/// A Custom mesh with no triangles touches nothing.
class MeshCollider final : public Collider {
  RS_COMPONENT(MeshCollider)

 public:
  static void Describe(Fields<MeshCollider>& f);

  bool Convex() const { return convex_; }
  void SetConvex(bool convex);
  MeshShape Shape() const { return shape_; }

  /// The triangles in use (procedural ones are made on first use and shared); may be none.
  std::shared_ptr<const CollisionMesh> Mesh() const;
  /// Uses `mesh` (none for no triangles); the shape becomes Custom.
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
  /// Builds a mesh from triangles (see CollisionMesh::Create); on a fault logs it with this
  /// object's path, keeps the previous mesh and returns false.
  bool SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
  /// Switches to a procedural shape with the given parameters (see CollisionMesh for their meaning;
  /// `size` is x = width, y = thickness for a CurvedStrip; x = width, y = thickness, z = length for
  /// a Hill, whose crest rises `height` above its ends).
  void SetProceduralShape(MeshShape shape, const Vec3& size, float arcDegrees = 90.0f,
                          float arcRadius = 5.0f, int segments = 16, float height = 1.0f);

  ColliderGeometry Geometry() const override;

 private:
  MeshShape shape_ = MeshShape::Custom;
  Vec3 size_{1.0f};
  float arcDegrees_ = 90.0f;
  float arcRadius_ = 5.0f;
  int segments_ = 16;
  float height_ = 1.0f;
  bool convex_ = false;
  std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace rs
