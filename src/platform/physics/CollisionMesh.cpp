/*
 * Checks triangle lists and generates box, ramp, curve and hill meshes for collision. Each
 * generator adds corners to a local MeshBuilder, describes its faces with a rough outward
 * direction, and passes the result to Finish, which sends it through the same Create checks as
 * caller-supplied data. The builder settles the winding itself, so a face may list its corners in
 * either rotation. The finished mesh is handed out as a shared pointer to const.
 */
#include "platform/physics/CollisionMesh.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {

// Builds triangles facing a given outward direction, whatever order the corners come in.
class MeshBuilder {
 public:
  uint32_t Add(const Vec3& v) {
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  // Only the sign of the dot product counts, so `outward` needs no unit length and no exact angle,
  // just the right side of the face. Corners (0,0,0), (1,0,0), (0,1,0) give the cross product
  // (0,0,1); an outward of (0,0,-1) therefore swaps b and c.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
    const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // The corners must follow the rim in order, because the split runs along a-c; a crosswise order
  // would give two overlapping triangles instead of a full face.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }

  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
};

// Moves the arrays out, so the builder must not be used afterwards. The generators only produce
// indices of corners they added, which leaves a NaN or infinite dimension as the way to fail here.
std::shared_ptr<const CollisionMesh> Finish(MeshBuilder& b) {
  std::string error;
  auto mesh = CollisionMesh::Create(std::move(b.vertices), std::move(b.indices), error);
  RS_CHECK(mesh != nullptr, return nullptr, "procedural collision mesh: {}", error);
  return mesh;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

CollisionMesh::CollisionMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {}

// Empty lists pass every check and give a mesh without triangles. `error` is written only on a
// fault, so callers should test the returned pointer.
std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<Vec3> vertices, std::vector<uint32_t> indices,
                                                           std::string& error) {
  if (indices.size() % 3 != 0) {
    error = "index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    return nullptr;
  }
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size()) {
      error = "index " + std::to_string(i) + " is " + std::to_string(indices[i]) + ", but there are only " +
              std::to_string(vertices.size()) + " vertices";
      return nullptr;
    }
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    if (!Finite(vertices[i])) {
      error = "vertex " + std::to_string(i) + " is not a finite point";
      return nullptr;
    }
  }
  // Keeps both counts within a signed 32-bit int.
  if (vertices.size() > 0x7FFFFFFFu || indices.size() / 3 > 0x7FFFFFFFu) {
    error = "too many vertices or triangles";
    return nullptr;
  }
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<const CollisionMesh>(new CollisionMesh(std::move(vertices), std::move(indices)));
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Box(const Vec3& size) {
  const Vec3 h = size * 0.5f;
  MeshBuilder b;
  uint32_t v[8];
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the corner number choose the +x, +y and +z side: corner 5 (binary 101) is
    // (+x, -y, +z). The face lists below rely on this numbering.
    v[i] = b.Add(Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  }
  b.Quad(v[1], v[3], v[7], v[5], {1, 0, 0});
  b.Quad(v[0], v[4], v[6], v[2], {-1, 0, 0});
  b.Quad(v[2], v[6], v[7], v[3], {0, 1, 0});
  b.Quad(v[0], v[1], v[5], v[4], {0, -1, 0});
  b.Quad(v[4], v[5], v[7], v[6], {0, 0, 1});
  b.Quad(v[0], v[2], v[3], v[1], {0, 0, -1});
  return Finish(b);
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Wedge(const Vec3& size) {
  const Vec3 h = size * 0.5f;
  MeshBuilder b;
  const uint32_t frontLeft = b.Add({-h.x, -h.y, -h.z});
  const uint32_t frontRight = b.Add({h.x, -h.y, -h.z});
  const uint32_t backLeft = b.Add({-h.x, -h.y, h.z});
  const uint32_t backRight = b.Add({h.x, -h.y, h.z});
  const uint32_t topLeft = b.Add({-h.x, h.y, h.z});
  const uint32_t topRight = b.Add({h.x, h.y, h.z});
  b.Quad(frontLeft, frontRight, backRight, backLeft, {0, -1, 0});
  b.Quad(backLeft, backRight, topRight, topLeft, {0, 0, 1});
  // The slope climbs along (0, size.y, size.z), and (0, size.z, -size.y) is perpendicular to it,
  // pointing up and towards the front.
  b.Quad(frontLeft, topLeft, topRight, frontRight, {0, size.z, -size.y});
  b.Triangle(frontLeft, backLeft, topLeft, {-1, 0, 0});
  b.Triangle(frontRight, topRight, backRight, {1, 0, 0});
  return Finish(b);
}

std::shared_ptr<const CollisionMesh> CollisionMesh::CurvedStrip(float width, float thickness, float radius,
                                                                float arcDegrees, int segments) {
  // At least one segment also keeps the division by `segments` below from being by zero.
  segments = std::clamp(segments, 1, 256);
  const float side = arcDegrees >= 0.0f ? 1.0f : -1.0f;
  const float arc = arcDegrees * math::kDegToRad;
  MeshBuilder b;
  // Per ring: top left, top right, bottom right, bottom left.
  for (int i = 0; i <= segments; ++i) {
    const float phi = arc * static_cast<float>(i) / static_cast<float>(segments);
    // `side` and `phi` change sign together, so z still grows for a left turn while x goes
    // negative. With radius 10 and 90 degrees the last ring is centred at (10, 0, 10) and its
    // `right` is (0, 0, -1).
    const Vec3 centre{side * radius * (1.0f - std::cos(phi)), 0.0f, side * radius * std::sin(phi)};
    const Vec3 right{std::cos(phi), 0.0f, -std::sin(phi)};
    const Vec3 down{0.0f, -thickness, 0.0f};
    b.Add(centre - right * (width * 0.5f));
    b.Add(centre + right * (width * 0.5f));
    b.Add(centre + right * (width * 0.5f) + down);
    b.Add(centre - right * (width * 0.5f) + down);
  }
  // Without thickness only the top faces are made. The lower corners stay in the vertex list
  // unused, which keeps four corners per ring for the index arithmetic.
  const bool slab = thickness > 0.0f;
  for (int i = 0; i < segments; ++i) {
    const uint32_t r0 = static_cast<uint32_t>(4 * i);
    const uint32_t r1 = r0 + 4;
    // The direction at the segment's first ring is near enough for both side walls, since it only
    // picks which way they face.
    const Vec3 right = glm::normalize(b.vertices[r0 + 1] - b.vertices[r0]);
    b.Quad(r0, r1, r1 + 1, r0 + 1, {0, 1, 0});
    if (!slab) continue;
    b.Quad(r0 + 3, r0 + 2, r1 + 2, r1 + 3, {0, -1, 0});
    b.Quad(r0, r0 + 3, r1 + 3, r1, -right);
    b.Quad(r0 + 1, r1 + 1, r1 + 2, r0 + 2, right);
  }
  if (slab) {
    const uint32_t last = static_cast<uint32_t>(4 * segments);
    // The heading at the end of the arc, which the closing face looks along; the starting face
    // looks back along -Z.
    const Vec3 endForward{std::sin(arc), 0.0f, std::cos(arc)};
    b.Quad(0, 1, 2, 3, {0, 0, -1});
    b.Quad(last, last + 1, last + 2, last + 3, endForward);
  }
  return Finish(b);
}

std::shared_ptr<const CollisionMesh> CollisionMesh::Hill(float width, float thickness, float length, float height) {
  const float w = width * 0.5f;
  MeshBuilder b;
  // Three cross-sections (start, crest, end), each: top left, top right, bottom right, bottom left.
  const float zs[3] = {0.0f, length * 0.5f, length};
  const float ys[3] = {0.0f, height, 0.0f};
  for (int i = 0; i < 3; ++i) {
    b.Add({-w, ys[i], zs[i]});
    b.Add({w, ys[i], zs[i]});
    b.Add({w, ys[i] - thickness, zs[i]});
    b.Add({-w, ys[i] - thickness, zs[i]});
  }
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t r0 = 4 * i;
    const uint32_t r1 = r0 + 4;
    // Straight up serves both the rising and the falling half, as neither top face tips past
    // vertical.
    b.Quad(r0, r1, r1 + 1, r0 + 1, {0, 1, 0});
    b.Quad(r0 + 3, r0 + 2, r1 + 2, r1 + 3, {0, -1, 0});
    b.Quad(r0, r0 + 3, r1 + 3, r1, {-1, 0, 0});
    b.Quad(r0 + 1, r1 + 1, r1 + 2, r0 + 2, {1, 0, 0});
  }
  b.Quad(0, 1, 2, 3, {0, 0, -1});
  b.Quad(8, 9, 10, 11, {0, 0, 1});
  return Finish(b);
}

}  // namespace rs
