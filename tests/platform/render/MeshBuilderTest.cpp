/*
 * Checks generated and loaded meshes by their geometry and not by fixed vertex lists. Helpers weld
 * corners by position, look for open or misdirected edges, add up the enclosed volume and compare
 * winding with normals. The parameterised test runs them over a table of shape specs, and the OBJ
 * cube goes through the same helpers. Other tests cover direction and size of single shapes and
 * the wording of error messages.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/render/ObjLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace rs {
namespace {

using Key = std::tuple<long, long, long>;

// Rounds to a grid of 0.0001, so vertices that are split for their normals or UVs but share a
// position get one key: 0.50001 and 0.5 both give 5000.
Key Quantise(const Vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Every undirected edge between welded corners is used by exactly two triangles that run it in
// opposite directions: the surface is closed and consistently wound.
std::string ClosedFault(const Mesh& mesh) {
  std::map<Key, int> ids;
  // emplace leaves an existing key alone and returns its entry, so a repeated position gets its
  // first id back. New positions are numbered 0, 1, 2 by the map's size before the insertion.
  const auto id = [&](uint32_t v) { return ids.emplace(Quantise(mesh.vertices[v].position), static_cast<int>(ids.size())).first->second; };
  std::map<std::pair<int, int>, int> directed;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const int c[3] = {id(mesh.indices[t]), id(mesh.indices[t + 1]), id(mesh.indices[t + 2])};
    // Counts each side in the direction the triangle runs it: corners 4, 7, 9 add 4-7, 7-9 and
    // 9-4.
    for (int k = 0; k < 3; ++k) ++directed[{c[k], c[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    // A count above one means two triangles run the edge the same way, as when a neighbour is
    // flipped. A missing reverse edge is an open border.
    if (count != 1 || back == directed.end() || back->second != 1) {
      return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used " + std::to_string(count) + " times";
    }
  }
  return "";
}

// Each triangle forms a tetrahedron with the origin whose signed volume is dot(a, cross(b, c)) /
// 6. On a closed surface the parts outside the shape cancel, so the sum does not depend on where
// the mesh stands. Reversed winding turns the sign.
float SignedVolume(const Mesh& mesh) {
  float v = 0.0f;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3& a = mesh.vertices[mesh.indices[t]].position;
    const Vec3& b = mesh.vertices[mesh.indices[t + 1]].position;
    const Vec3& c = mesh.vertices[mesh.indices[t + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  return v;
}

// The order matters: a failed ASSERT leaves this helper, so the checks on index count and range
// protect the vertex lookups further down.
void ExpectWellFormed(const Mesh& mesh, const std::string& what) {
  ASSERT_FALSE(mesh.indices.empty()) << what;
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
  for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size()) << what;
  for (const MeshVertex& v : mesh.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << what;
  // The winding agrees with the normals: cross(b - a, c - a) points the way the corners face.
  int disagree = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[t]];
    const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle without area has a zero cross product and is counted here as well.
    if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) ++disagree;
  }
  EXPECT_EQ(disagree, 0) << what;
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, mesh.LocalBounds().min - 1e-5f))) << what;
    EXPECT_TRUE(glm::all(glm::lessThanEqual(v.position, mesh.LocalBounds().max + 1e-5f))) << what;
  }
}

// The tolerance is a fraction of the volume: 0.02 on the unit sphere's 4.19 allows an error of
// about 0.084.
struct ShapeCase {
  const char* spec;
  float volume;  // expected enclosed volume, 0 for open shapes
  float tolerance;
};

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShapes, AreWellFormedAndEncloseTheirVolume) {
  const ShapeCase& c = GetParam();
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(MeshBuilder::FromSpec(c.spec, mesh, error)) << error;
  ExpectWellFormed(mesh, c.spec);
  if (c.volume > 0.0f) {
    EXPECT_TRUE(mesh.closed) << c.spec;
    EXPECT_EQ(ClosedFault(mesh), "") << c.spec;
    EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance) << c.spec << ": outward winding gives positive volume";
  } else {
    EXPECT_FALSE(mesh.closed) << c.spec;
  }
}

constexpr float kPi = 3.14159265f;
// Expected volumes come from the exact solids, with wider tolerances for round shapes because flat
// facets only approximate a curve. A capsule's height includes its caps: 2 - 2 * 0.5 leaves a
// cylinder of length 1, plus one sphere of radius 0.5. A curved strip is its cross-section times
// the arc length along the centre line: 0.5 * 4 * (6 * pi / 2) is about 18.85. The rounded box is
// a 0.216 core, 0.432 of slabs, 0.226 of edges and 0.034 of corners, together 0.908.
INSTANTIATE_TEST_SUITE_P(
    Table, MeshBuilderShapes,
    ::testing::Values(ShapeCase{"box:x=2,y=1,z=3", 6.0f, 1e-4f}, ShapeCase{"sphere:radius=1", 4.0f / 3.0f * kPi, 0.02f},
                      ShapeCase{"cylinder:radius=0.5,height=2", kPi * 0.25f * 2.0f, 0.01f},
                      ShapeCase{"capsule:radius=0.5,height=2", kPi * 0.25f * 1.0f + 4.0f / 3.0f * kPi * 0.125f, 0.04f},
                      ShapeCase{"rampWedge:width=2,height=1,length=4", 4.0f, 1e-4f},
                      ShapeCase{"torus:radius=1,tube=0.25", 2.0f * kPi * kPi * 1.0f * 0.0625f, 0.04f},
                      ShapeCase{"coin:radius=0.5,thickness=0.1", 0.0579f, 0.03f},
                      ShapeCase{"roundedBox:size=1,radius=0.2", 0.908f, 0.02f},
                      ShapeCase{"curvedStrip:angle=90,radius=6,width=4,thickness=0.5", 0.5f * 4.0f * 6.0f * kPi / 2.0f, 0.01f},
                      ShapeCase{"curvedStrip:angle=-45,radius=10,width=2,thickness=1", 2.0f * 10.0f * kPi / 4.0f, 0.01f},
                      ShapeCase{"curvedStrip:angle=0,length=10,width=4,thickness=0.5", 20.0f, 1e-4f},
                      ShapeCase{"plane:width=4,length=4,subdivisions=3", 0.0f, 0.0f}, ShapeCase{"quad", 0.0f, 0.0f}));

TEST(MeshBuilderTest, CurvedStripTurnsTheWayItsAngleSays) {
  CurvedStripDef right;
  right.angle = 90.0f;
  right.radius = 6.0f;
  const Mesh r = MeshBuilder::CurvedStrip(right);
  // A right turn of 90 degrees from heading +Z ends heading +X, one radius ahead and aside.
  EXPECT_NEAR(r.LocalBounds().max.x, 6.0f + 0.0f, 0.01f);
  // The centre line ends at z = 6 and the outer edge lies half the strip's default width, 2,
  // beyond it.
  EXPECT_NEAR(r.LocalBounds().max.z, 6.0f + 2.0f, 0.01f);
  CurvedStripDef left = right;
  left.angle = -90.0f;
  // Negating the angle mirrors the strip to the other side of the Z axis.
  EXPECT_NEAR(MeshBuilder::CurvedStrip(left).LocalBounds().min.x, -6.0f, 0.01f);
}

TEST(MeshBuilderTest, CoinFacesAlongZ) {
  const Mesh coin = MeshBuilder::Coin(0.5f, 0.1f);
  EXPECT_NEAR(coin.LocalBounds().Extents().x, 0.5f, 1e-3f);
  EXPECT_NEAR(coin.LocalBounds().Extents().y, 0.5f, 1e-3f);
  // Extents are half-sizes, so a thickness of 0.1 gives 0.05.
  EXPECT_NEAR(coin.LocalBounds().Extents().z, 0.05f, 1e-3f);
}

TEST(MeshBuilderTest, SpecFaultsAreNamed) {
  struct Case {
    const char* spec;
    const char* message;
  };
  const Case cases[] = {{"blob", "unknown mesh shape \"blob\""},
                        {"box:x=wide", "parameter x of \"box\": expected a number, got \"wide\""},
                        {"sphere:raduis=2", "unknown parameter \"raduis\" of \"sphere\""},
                        {"box:x", "parameter \"x\" of \"box\" is not key=value"}};
  for (const Case& c : cases) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(MeshBuilder::FromSpec(c.spec, mesh, error)) << c.spec;
    // Searches for the message as a part, so the error may carry more text around it.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.spec << ": " << error;
  }
}

TEST(ObjLoaderTest, ReadsAClosedCubeFacingOutwards) {
  const char* cube =
      "# a unit cube, right-handed, counter-clockwise\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
      "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ObjLoader::Parse(cube, "cube.obj", mesh, error)) << error;
  // Six four-cornered faces are split into two triangles each.
  EXPECT_EQ(mesh.TriangleCount(), 12u);
  ExpectWellFormed(mesh, "cube.obj");
  EXPECT_EQ(ClosedFault(mesh), "");
  // Mirroring X alone would turn the volume to -1, so a positive 1 shows that the winding was
  // reversed along with it.
  EXPECT_NEAR(SignedVolume(mesh), 1.0f, 1e-4f);
  EXPECT_NEAR(mesh.LocalBounds().min.x, -1.0f, 1e-6f) << "X is mirrored into the left-handed world";
}

TEST(ObjLoaderTest, FaultsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "rock.obj:3: face corner \"3\" refers to nothing"},
                        {"v 0 0\n", "rock.obj:1: vertex needs three numbers"},
                        {"v 0 0 0\n", "rock.obj:0: no faces"},
                        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "rock.obj:4: face needs at least three corners"}};
  for (const Case& c : cases) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ObjLoader::Parse(c.text, "rock.obj", mesh, error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(ObjLoaderTest, NegativeIndicesAndNormalsAndUvs) {
  // Negative indices count back from the latest entry: with three positions -3 is the first and -1
  // the last. Each corner reads position/uv/normal, and all three share the single normal.
  const char* tri = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf -3/-3/-1 -2/-2/-1 -1/-1/-1\n";
  Mesh mesh;
  std::string error;
  ASSERT_TRUE(ObjLoader::Parse(tri, "tri.obj", mesh, error)) << error;
  ASSERT_EQ(mesh.vertices.size(), 3u);
  EXPECT_EQ(mesh.vertices[2].uv, (Vec2{0, 1}));
  // The normal has no X part, so mirroring into the left-handed world leaves it as written.
  EXPECT_EQ(mesh.vertices[0].normal, (Vec3{0, 0, 1}));
}

}  // namespace
}  // namespace rs
