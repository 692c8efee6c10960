// The physics module's edge records and triangle trees against the ones Bullet makes on its own,
// value for value: a rolling ball meets the same seams either way.

#include "platform/physics/BulletShapes.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/InternalEdgeInfo.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace rs::test {
namespace {

struct Soup {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;

  // A quad with corners of its own, as the track sweep makes them.
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
};

// A slab with a rail on its left whose bottom edge lies on the slab's (four faces meet there),
// in `segments` pieces along +Z that bend and climb a little. `jitter` moves corners by its value.
Soup SweptSlab(int segments, const std::function<Vec3(int, int)>& jitter) {
  Soup s;
  int corner = 0;
  auto at = [&](float x, float y, int i) {
    const float z = static_cast<float>(i) * 1.5f;
    const float bend = 0.02f * z * z;
    return Vec3{x + bend, y + 0.1f * z, z} + jitter(i, corner++);
  };
  for (int i = 0; i < segments; ++i) {
    const int j = i + 1;
    // slab from x -2.5 to 2.5, y -0.5 to 0; rail from x -2.8 to -2.5, y -0.5 to 0.6
    s.Quad(at(-2.5f, 0, i), at(-2.5f, 0, j), at(2.5f, 0, j), at(2.5f, 0, i));
    s.Quad(at(-2.5f, -0.5f, i), at(2.5f, -0.5f, i), at(2.5f, -0.5f, j), at(-2.5f, -0.5f, j));
    s.Quad(at(2.5f, -0.5f, i), at(2.5f, 0, i), at(2.5f, 0, j), at(2.5f, -0.5f, j));
    s.Quad(at(-2.5f, -0.5f, i), at(-2.5f, -0.5f, j), at(-2.5f, 0, j), at(-2.5f, 0, i));
    s.Quad(at(-2.8f, 0.6f, i), at(-2.8f, 0.6f, j), at(-2.5f, 0.6f, j), at(-2.5f, 0.6f, i));
    s.Quad(at(-2.5f, -0.5f, i), at(-2.5f, 0.6f, i), at(-2.5f, 0.6f, j), at(-2.5f, -0.5f, j));
    s.Quad(at(-2.8f, -0.5f, i), at(-2.8f, -0.5f, j), at(-2.8f, 0.6f, j), at(-2.8f, 0.6f, i));
    s.Quad(at(-2.8f, -0.5f, i), at(-2.5f, -0.5f, i), at(-2.5f, -0.5f, j), at(-2.8f, -0.5f, j));
  }
  return s;
}

Vec3 NoJitter(int, int) { return Vec3{0.0f}; }

// Bullet calls corners under 1e-4 apart one corner: half of these are, half are not.
Vec3 NearMisses(int, int corner) {
  const float step = corner % 2 == 0 ? 4e-5f : 3e-4f;
  return Vec3{corner % 3 == 0 ? step : 0.0f, corner % 5 == 0 ? -step : 0.0f, corner % 7 == 0 ? step : 0.0f};
}

std::shared_ptr<const CollisionMesh> Made(Soup soup) {
  std::string error;
  auto mesh = CollisionMesh::Create(std::move(soup.vertices), std::move(soup.indices), error);
  EXPECT_NE(mesh, nullptr) << error;
  return mesh;
}

std::shared_ptr<const CollisionMesh> WithSlivers() {
  Soup s = SweptSlab(6, NoJitter);
  // A triangle of no area, one that repeats a corner, and a sliver along an edge of the top.
  const auto base = static_cast<uint32_t>(s.vertices.size());
  s.vertices.insert(s.vertices.end(), {{-2.5f, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}, {-2.5f, 0, 1.5f}});
  s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base, base + 3, 0, 1, base + 1});
  return Made(std::move(s));
}

std::shared_ptr<const CollisionMesh> FarOut() {
  // Beyond the corner grid's reach: Bullet's own pass runs.
  return Made(SweptSlab(4, [](int, int) { return Vec3{30000.0f, 0.0f, 0.0f}; }));
}

struct MeshCase {
  const char* name;
  std::function<std::shared_ptr<const CollisionMesh>()> make;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class InternalEdgeInfoTest : public ::testing::TestWithParam<MeshCase> {};

std::unique_ptr<btTriangleIndexVertexArray> PlainArrays(const CollisionMesh& mesh) {
  return std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(mesh.TriangleCount()), reinterpret_cast<int*>(const_cast<uint32_t*>(mesh.Indices().data())),
      3 * static_cast<int>(sizeof(uint32_t)), static_cast<int>(mesh.Vertices().size()),
      const_cast<btScalar*>(&mesh.Vertices().data()->x), static_cast<int>(sizeof(Vec3)));
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The tree and records of `shape` against those Bullet makes on its own for the same triangles.
void ExpectBulletsOwn(const CollisionMesh& mesh, btBvhTriangleMeshShape& shape, const btTriangleInfoMap& edges) {
  auto plainArrays = PlainArrays(mesh);
  btBvhTriangleMeshShape plain(plainArrays.get(), true);
  btTriangleInfoMap expected;
  btGenerateInternalEdgeInfo(&plain, &expected);
  EXPECT_EQ(shape.getTriangleInfoMap(), &edges);

  // The tree: built over the same bounds into the same nodes.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_TRUE(SameBits(shape.getLocalAabbMin()[axis], plain.getLocalAabbMin()[axis])) << axis;
    EXPECT_TRUE(SameBits(shape.getLocalAabbMax()[axis], plain.getLocalAabbMax()[axis])) << axis;
  }
  const QuantizedNodeArray& nodes = shape.getOptimizedBvh()->getQuantizedNodeArray();
  const QuantizedNodeArray& expectedNodes = plain.getOptimizedBvh()->getQuantizedNodeArray();
  ASSERT_EQ(nodes.size(), expectedNodes.size());
  EXPECT_EQ(std::memcmp(&nodes[0], &expectedNodes[0], sizeof(nodes[0]) * static_cast<size_t>(nodes.size())), 0);

  // The edge records: the same triangles, flags and angles, bit for bit.
  ASSERT_GT(expected.size(), 0);
  ASSERT_EQ(edges.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) {
    const btTriangleInfo& want = *expected.getAtIndex(i);
    const btTriangleInfo* got = edges.find(expected.getKeyAtIndex(i));
    ASSERT_NE(got, nullptr) << "triangle key " << expected.getKeyAtIndex(i).getUid1();
    EXPECT_EQ(got->m_flags, want.m_flags) << i;
    EXPECT_TRUE(SameBits(got->m_edgeV0V1Angle, want.m_edgeV0V1Angle)) << i;
    EXPECT_TRUE(SameBits(got->m_edgeV1V2Angle, want.m_edgeV1V2Angle)) << i;
    EXPECT_TRUE(SameBits(got->m_edgeV2V0Angle, want.m_edgeV2V0Angle)) << i;
  }
}

TEST_P(InternalEdgeInfoTest, RecordsAndTreeMatchBulletsOwn) {
  const auto mesh = GetParam().make();
  ASSERT_NE(mesh, nullptr);
  auto arrays = detail::TriangleArraysOf(*mesh);
  btBvhTriangleMeshShape shape(arrays.get(), true);
  btTriangleInfoMap edges;
  detail::GenerateInternalEdgeInfo(shape, *mesh, edges);
  ExpectBulletsOwn(*mesh, shape, edges);
}

// Made ahead of the load in idle frames: the tree, then the records; or the tree alone, the
// records then made when a collider first needs the structure. Either way the same as Bullet's.
TEST_P(InternalEdgeInfoTest, AStructureMadeAheadInPartsMatchesBulletsOwn) {
  for (const int partsAhead : {1, 2}) {
    SCOPED_TRACE(partsAhead);
    const auto mesh = GetParam().make();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->PrepareForColliders()) << "the tree first";
    if (partsAhead == 2) EXPECT_TRUE(mesh->PrepareForColliders()) << "then the records";
    const std::shared_ptr<detail::MeshBackend> backend = detail::BulletShapes::Backend(*mesh);
    ASSERT_NE(backend->edges, nullptr);
    EXPECT_TRUE(mesh->PrepareForColliders()) << "whole: nothing more to make";
    EXPECT_EQ(detail::BulletShapes::Backend(*mesh), backend) << "made once";
    ExpectBulletsOwn(*mesh, *backend->bvh, *backend->edges);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, InternalEdgeInfoTest,
    ::testing::Values(MeshCase{"SweptSlabWithRail", [] { return Made(SweptSlab(40, NoJitter)); }},
                      MeshCase{"CornersNearlyShared", [] { return Made(SweptSlab(20, NearMisses)); }},
                      MeshCase{"Slivers", WithSlivers},
                      MeshCase{"CurvedStrip", [] { return CollisionMesh::CurvedStrip(5.0f, 0.5f, 12.0f, -135.0f, 48); }},
                      MeshCase{"Hill", [] { return CollisionMesh::Hill(5.0f, 0.5f, 20.0f, 3.0f); }},
                      MeshCase{"Box", [] { return CollisionMesh::Box(Vec3{1.0f, 2.0f, 3.0f}); }},
                      MeshCase{"FarOut", FarOut}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
