/*
 * Checks triangle meshes as they are made, with no physics world involved. Faulty vertex and index
 * lists must give null and a reason, while the generated box, wedge and curved strip must have the
 * expected triangle counts and winding. Which way a face points is taken from the cross product of
 * two of its edges, so the order of its indices decides it.
 */
#include "platform/physics/CollisionMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rs::test {
namespace {

struct BadMesh {
  const char* name;
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  // A piece of the expected error, not the whole text: the test searches for it inside the reason.
  const char* message;
};

class CollisionMeshFaultTest : public ::testing::TestWithParam<BadMesh> {};

TEST_P(CollisionMeshFaultTest, FaultyTrianglesAreRefusedWithAReason) {
  std::string error;
  EXPECT_EQ(CollisionMesh::Create(GetParam().vertices, GetParam().indices, error), nullptr);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Each case breaks one rule: two indices make no whole triangle, index 3 is one past the last of
// three vertices, and vertex 1 has a NAN. The name becomes part of the test's name, where gtest
// takes no spaces.
INSTANTIATE_TEST_SUITE_P(
    Faults, CollisionMeshFaultTest,
    ::testing::Values(BadMesh{"NotThrees", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "multiple of 3"},
                      BadMesh{"IndexOutOfRange", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "only 3 vertices"},
                      BadMesh{"NotFinite", {{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "vertex 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every triangle of a closed convex mesh faces away from its middle.
void ExpectFacingOut(const CollisionMesh& mesh) {
  Vec3 middle{0.0f};
  for (const Vec3& v : mesh.Vertices()) middle += v;
  middle /= static_cast<float>(mesh.Vertices().size());
  const auto& v = mesh.Vertices();
  const auto& i = mesh.Indices();
  for (size_t t = 0; t < i.size(); t += 3) {
    const Vec3 n = glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]);
    const Vec3 centre = (v[i[t]] + v[i[t + 1]] + v[i[t + 2]]) / 3.0f;
    // A triangle wound inwards gives a negative product and one without area gives zero, so both
    // fail.
    EXPECT_GT(glm::dot(n, centre - middle), 0.0f) << "triangle " << t / 3;
  }
}

TEST(CollisionMeshTest, BoxAndWedgeAreClosedAndFaceOutwards) {
  const auto box = CollisionMesh::Box({2, 4, 6});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->TriangleCount(), 12u);
  ExpectFacingOut(*box);
  const auto wedge = CollisionMesh::Wedge({2, 1, 4});
  ASSERT_NE(wedge, nullptr);
  // Two triangular ends and three quads of two triangles each: 2 + 3 * 2 = 8.
  EXPECT_EQ(wedge->TriangleCount(), 8u);
  ExpectFacingOut(*wedge);
}

TEST(CollisionMeshTest, CurvedStripFollowsItsArcWithItsTopFacingUp) {
  const float radius = 10.0f;
  for (const float arc : {90.0f, -90.0f}) {
    const auto strip = CollisionMesh::CurvedStrip(2.0f, 0.0f, radius, arc, 16);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->TriangleCount(), 32u);  // a sheet: the top only
    const auto& v = strip->Vertices();
    const auto& i = strip->Indices();
    for (size_t t = 0; t < i.size(); t += 3) {
      EXPECT_GT(glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]).y, 0.0f);
    }
    // The last ring is a quarter turn on: right turns end at (+r, 0, +r), left ones at (-r, 0, +r).
    const Vec3 endCentre = (v[v.size() - 4] + v[v.size() - 3]) * 0.5f;
    // Averaging the pair cancels the half width on either side and leaves the centre line.
    EXPECT_NEAR(endCentre.x, arc > 0 ? radius : -radius, 1e-4f);
    EXPECT_NEAR(endCentre.z, radius, 1e-4f);
  }
}

}  // namespace
}  // namespace rs::test
