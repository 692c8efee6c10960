/*
 * Gives a collider its triangles, either a mesh handed over by code or one built from a few
 * numeric fields. Setters store their values and then call GeometryChanged; nothing is built at
 * that point. Geometry() asks Mesh(), which checks the procedural fields and then takes the mesh
 * from a cache shared by all colliders. Bad fields therefore show up as a log line and a null mesh
 * when the geometry is read, not when they are set.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <map>
#include <tuple>

namespace rs {

namespace {

using ProceduralKey = std::tuple<int, float, float, float, float, float, int, float>;

// Procedural meshes are shared by every collider with the same parameters.
std::shared_ptr<const CollisionMesh> Procedural(MeshShape shape, const Vec3& size, float arcDegrees, float arcRadius,
                                                int segments, float height) {
  static std::map<ProceduralKey, std::shared_ptr<const CollisionMesh>> cache;
  // The key holds every parameter, even those the shape ignores: two equal Boxes that differ only
  // in arcRadius get separate entries.
  const ProceduralKey key{static_cast<int>(shape), size.x, size.y, size.z, arcDegrees, arcRadius, segments, height};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<const CollisionMesh> mesh;
  switch (shape) {
    // Returns before the emplace below, so no entry is stored for Custom.
    case MeshShape::Custom: return nullptr;
    case MeshShape::Box: mesh = CollisionMesh::Box(size); break;
    case MeshShape::Wedge: mesh = CollisionMesh::Wedge(size); break;
    case MeshShape::CurvedStrip:
      mesh = CollisionMesh::CurvedStrip(size.x, size.y, arcRadius, arcDegrees, segments);
      break;
    case MeshShape::Hill: mesh = CollisionMesh::Hill(size.x, size.y, size.z, height); break;
  }
  cache.emplace(key, mesh);
  return mesh;
}

// What the procedural fields must hold; a fault names the field and keeps the collider empty.
bool CheckProcedural(const MeshCollider& c, MeshShape shape, const Vec3& size, float arcDegrees, float arcRadius,
                     int segments, float height) {
  // The path only for a report: colliders join the world in play too (objects switched on).
  const auto path = [&c] { return c.Owner().Path(); };
  const bool curved = shape == MeshShape::CurvedStrip;
  // The comparisons are negated so that NaN fails them too. A CurvedStrip may have size.y 0, and
  // its size.z is not looked at.
  if (!(size.x > 0.0f) || !std::isfinite(size.x) || !(size.y >= 0.0f) || !std::isfinite(size.y) ||
      (!curved && (!(size.y > 0.0f) || !(size.z > 0.0f) || !std::isfinite(size.z)))) {
    log::error("{}: MeshCollider.size must be positive (thickness may be 0 for a CurvedStrip); the collider is empty",
               path());
    return false;
  }
  if (shape == MeshShape::Hill && !std::isfinite(height)) {
    log::error("{}: MeshCollider.height must be a finite number (got {}); the collider is empty", path(), height);
    return false;
  }
  if (!curved) return true;
  // The sign is free: -90 passes, 0 and 400 do not.
  if (!(arcDegrees != 0.0f) || !std::isfinite(arcDegrees) || std::fabs(arcDegrees) > 360.0f) {
    log::error("{}: MeshCollider.arcDegrees must be non-zero and at most 360 (got {}); the collider is empty", path(),
               arcDegrees);
    return false;
  }
  // With size.x 4 a radius of 2 passes and 1.9 is refused. Infinity would pass the comparison,
  // hence the second test.
  if (!(arcRadius >= size.x * 0.5f) || !std::isfinite(arcRadius)) {
    log::error("{}: MeshCollider.arcRadius must be at least half the width (got {}); the collider is empty", path(),
               arcRadius);
    return false;
  }
  if (segments < 1 || segments > 256) {
    log::error("{}: MeshCollider.segments must be from 1 to 256 (got {}); the collider is empty", path(), segments);
    return false;
  }
  return true;
}

}  // namespace

void MeshCollider::Describe(Fields<MeshCollider>& f) {
  DescribeCommon(f);
  // mesh_ is not among the fields, so a Custom mesh has to be set by code.
  f.Add("shape", &MeshCollider::shape_)
      .Add("size", &MeshCollider::size_)
      .Add("arcDegrees", &MeshCollider::arcDegrees_)
      .Add("arcRadius", &MeshCollider::arcRadius_)
      .Add("segments", &MeshCollider::segments_)
      .Add("height", &MeshCollider::height_)
      .Add("convex", &MeshCollider::convex_);
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  GeometryChanged();
}

std::shared_ptr<const CollisionMesh> MeshCollider::Mesh() const {
  if (shape_ == MeshShape::Custom) return mesh_;
  // Runs on each call, before the cache is consulted, so a bad field is logged again each time the
  // mesh is asked for.
  if (!CheckProcedural(*this, shape_, size_, arcDegrees_, arcRadius_, segments_, height_)) return nullptr;
  return Procedural(shape_, size_, arcDegrees_, arcRadius_, segments_, height_);
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  mesh_ = std::move(mesh);
  // Without this, Mesh() would go on returning the procedural shape and ignore mesh_.
  shape_ = MeshShape::Custom;
  GeometryChanged();
}

bool MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
  std::string error;
  auto mesh = CollisionMesh::Create(std::move(vertices), std::move(indices), error);
  // Leaving before SetMesh keeps the shape as well as the old mesh.
  if (mesh == nullptr) {
    log::error("{}: MeshCollider triangles: {}", Owner().Path(), error);
    return false;
  }
  SetMesh(std::move(mesh));
  return true;
}

void MeshCollider::SetProceduralShape(MeshShape shape, const Vec3& size, float arcDegrees, float arcRadius,
                                      int segments, float height) {
  // mesh_ stays held, so passing Custom here brings back the mesh set earlier.
  shape_ = shape;
  size_ = size;
  arcDegrees_ = arcDegrees;
  arcRadius_ = arcRadius;
  segments_ = segments;
  height_ = height;
  GeometryChanged();
}

ColliderGeometry MeshCollider::Geometry() const {
  ColliderGeometry g = BaseGeometry(ColliderGeometry::Kind::Mesh);
  // May be null, for a Custom collider without a mesh or for refused fields.
  g.mesh = Mesh();
  g.convex = convex_;
  return g;
}

}  // namespace rs
