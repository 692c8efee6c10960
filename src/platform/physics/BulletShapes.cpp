/*
 * Turns a collider's geometry and world scale into a Bullet shape plus the volume used for sharing
 * out mass. Build picks a helper by kind: spheres, boxes, capsules and hulls get a shape of their
 * own, while a concave mesh gets a thin scaled wrapper around a structure cached on the
 * CollisionMesh. That structure grows in two stages, first the tree and then the edge records, and
 * Backend completes whichever stage is missing. PrepareForColliders runs the same stages one per
 * call, so the cost can be paid before a collider needs the mesh.
 */
#include "platform/physics/BulletShapes.h"

#include "platform/core/Log.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/InternalEdgeInfo.h"
#include "platform/scene/SceneObject.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>

namespace rs::detail {

namespace {

// Bullet's default margin rounds box corners by this much; small boxes get a smaller one so the
// margin never exceeds the box.
constexpr float kBoxMargin = 0.04f;
// Hulls grow outwards by their margin, so keep it small: items sit close to what they touch.
constexpr float kHullMargin = 0.01f;

// Checks the designer's value before scale; NaN, infinity, zero and negatives are all reported and
// replaced.
float Positive(float value, const Collider& owner, const char* field) {
  if (std::isfinite(value) && value > 0.0f) return value;
  log::error("{}: {}.{} must be greater than 0 (got {}); using {}", owner.Owner().Path(),
             owner.GetType().name, field, value, BulletShapes::kMinExtent);
  return BulletShapes::kMinExtent;
}

// Applied after scale and without a report, since a zero scale is no field error. The sign is
// dropped: mirroring does not change a symmetric shape.
float AtLeastMin(float value) { return std::max(std::fabs(value), BulletShapes::kMinExtent); }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

BuiltShape Sphere(const ColliderGeometry& g, const Vec3& scale, const Collider& owner) {
  const float radius = Positive(g.radius, owner, "radius");
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, -3) gives
  // 1.5.
  const float r = AtLeastMin(radius * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z)));
  BuiltShape out;
  out.shape = std::make_unique<btSphereShape>(r);
  out.volume = 4.0f / 3.0f * math::kPi * r * r * r;
  return out;
}

BuiltShape Box(const ColliderGeometry& g, const Vec3& scale, const Collider& owner) {
  const Vec3 size{Positive(g.size.x, owner, "size.x"), Positive(g.size.y, owner, "size.y"),
                  Positive(g.size.z, owner, "size.z")};
  const btVector3 half(AtLeastMin(size.x * scale.x * 0.5f), AtLeastMin(size.y * scale.y * 0.5f),
                       AtLeastMin(size.z * scale.z * 0.5f));
  auto box = std::make_unique<btBoxShape>(half);
  // Half extents (0.5, 0.5, 0.1) give 0.2 * 0.1 = 0.02; the default applies once the thinnest half
  // extent reaches 0.2.
  box->setMargin(std::min(kBoxMargin, 0.2f * half[half.minAxis()]));
  BuiltShape out;
  out.volume = 8.0f * half.x() * half.y() * half.z();
  out.shape = std::move(box);
  return out;
}

BuiltShape Capsule(const ColliderGeometry& g, const Vec3& scale, const Collider& owner) {
  const float radius = Positive(g.radius, owner, "radius");
  const float height = Positive(g.height, owner, "height");
  // The direction's value doubles as an index into scale, so the enum must stay in X, Y, Z order.
  const int axis = static_cast<int>(g.direction);
  const float along = std::fabs(scale[axis]);
  const float across = MaxAbs(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = AtLeastMin(radius * across);
  // The cylinder between the caps; a capsule shorter than its two caps is a sphere.
  const float cylinder = std::max(0.0f, height * along - 2.0f * r);
  BuiltShape out;
  switch (g.direction) {
    case CapsuleDirection::X: out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder); break;
    case CapsuleDirection::Y: out.shape = std::make_unique<btCapsuleShape>(r, cylinder); break;
    case CapsuleDirection::Z: out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder); break;
  }
  // Cylinder plus the two caps, which together make one sphere.
  out.volume = math::kPi * r * r * (cylinder + 4.0f / 3.0f * r);
  return out;
}

BuiltShape Hull(const CollisionMesh& mesh, const Vec3& scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounds update, which would otherwise run for each point;
  // recalcLocalAabb then does it once.
  for (const Vec3& v : mesh.Vertices()) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
  hull->recalcLocalAabb();
  hull->setMargin(kHullMargin);
  btVector3 lo, hi;
  hull->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 extent = hi - lo;
  BuiltShape out;
  // The bounding box stands in for the hull's own volume, which makes it an overestimate for
  // anything but a box.
  out.volume = extent.x() * extent.y() * extent.z();
  out.shape = std::move(hull);
  return out;
}

}  // namespace

// Defined here because the header only forward-declares btTriangleInfoMap, and unique_ptr needs
// the full type to delete it.
MeshBackend::MeshBackend() = default;
MeshBackend::~MeshBackend() = default;

void BulletShapes::BuildTree(const CollisionMesh& mesh) {
  if (mesh.backend_) return;
  auto backend = std::make_shared<MeshBackend>();
  backend->arrays = TriangleArraysOf(mesh);
  // The shape keeps a pointer to the arrays rather than a copy, so both live in the same backend.
  backend->bvh = std::make_unique<btBvhTriangleMeshShape>(backend->arrays.get(), true);
  mesh.backend_ = std::move(backend);
}

std::shared_ptr<MeshBackend> BulletShapes::Backend(const CollisionMesh& mesh) {
  BuildTree(mesh);
  MeshBackend& backend = *mesh.backend_;
  if (!backend.edges) {
    // Without edge information a ball rolling over the seams between triangles bumps on them.
    auto edges = std::make_unique<btTriangleInfoMap>();
    GenerateInternalEdgeInfo(*backend.bvh, mesh, *edges);
    // Stored only once filled, so a non-null edges marks a finished structure; PrepareForColliders
    // relies on this.
    backend.edges = std::move(edges);
  }
  return mesh.backend_;
}

BuiltShape BulletShapes::Build(const ColliderGeometry& g, const Vec3& scale, bool convexOnly,
                               const Collider& owner) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Sphere: return Sphere(g, scale, owner);
    case ColliderGeometry::Kind::Box: return Box(g, scale, owner);
    case ColliderGeometry::Kind::Capsule: return Capsule(g, scale, owner);
    case ColliderGeometry::Kind::Mesh: break;
  }
  // The empty result has a null shape, which callers must check for.
  if (g.mesh == nullptr || g.mesh->Empty()) return {};
  if (g.convex || convexOnly) return Hull(*g.mesh, scale);
  BuiltShape out;
  out.mesh = Backend(*g.mesh);
  const btVector3 s(scale.x, scale.y, scale.z);
  // Keeps each axis's sign so a mirrored mesh stays mirrored: (-2, 0, 1) becomes (-2, 0.0001, 1).
  const btVector3 safe(std::copysign(AtLeastMin(s.x()), s.x()), std::copysign(AtLeastMin(s.y()), s.y()),
                       std::copysign(AtLeastMin(s.z()), s.z()));
  // The scale lives in the wrapper, so colliders of different scales can share one unscaled tree.
  // Volume stays 0.
  out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(out.mesh->bvh.get(), safe);
  out.concave = true;
  return out;
}

btVector3 BulletShapes::Inertia(const btCollisionShape& shape, float mass) {
  btVector3 inertia(0, 0, 0);
  shape.calculateLocalInertia(mass, inertia);
  return inertia;
}

}  // namespace rs::detail

namespace rs {

// Here rather than with the triangles: the structure is Bullet's.
bool CollisionMesh::PrepareForColliders() const {
  if (Empty() || (backend_ && backend_->edges)) return true;
  // The first call builds the tree and returns false, the next adds the edge records and returns
  // true; repeat until true.
  if (!backend_) {
    detail::BulletShapes::BuildTree(*this);
    return false;
  }
  detail::BulletShapes::Backend(*this);
  return true;
}

}  // namespace rs
