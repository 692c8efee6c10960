#pragma once
// Internal to the physics module (includes Bullet): the edge records that let a ball roll over the
// seams between a mesh's triangles without bumping on them.

#include <btBulletCollisionCommon.h>

#include <memory>

struct btTriangleInfoMap;

namespace rs {
class CollisionMesh;
}  // namespace rs

namespace rs::detail {

/// Bullet's view of the triangles of `mesh` in place, with their bounds.
std::unique_ptr<btTriangleIndexVertexArray> TriangleArraysOf(const CollisionMesh& mesh);

/// Fills `edges` for `shape` (a quantized tree built over the triangles of `mesh`, unscaled) and
/// makes it the shape's edge map, with exactly the records btGenerateInternalEdgeInfo writes.
/// Bullet's pass hands each triangle every triangle whose box overlaps it; along a swept track that
/// is dozens per triangle and a level's first load spent most of its time there. Only a triangle
/// that shares two corners with it can change its record, so Bullet's own pass is run over a view
/// that offers just those, found through a grid of corners, under the tree's box test and in the
/// tree's order. A mesh out of the grid's reach takes Bullet's pass unchanged.
void GenerateInternalEdgeInfo(btBvhTriangleMeshShape& shape, const CollisionMesh& mesh, btTriangleInfoMap& edges);

}  // namespace rs::detail
