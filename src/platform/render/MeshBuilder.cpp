/*
 * Generates procedural meshes, either by direct calls or from a spec text that FromSpec parses and
 * hands to the matching shape function. Round shapes describe a profile that Lathe revolves; the
 * others place their corners through Builder themselves. Both ways end in Builder's Triangle,
 * which settles the winding from the vertex normals. Each shape fills a mesh of its own and calls
 * Finish last, because the bounds are taken from the vertices as they stand then.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/render/AssetSpec.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rs {

namespace {

// Collects vertices and triangles; each triangle is turned to face the way its vertex normals
// point, so the shapes below only have to get their normals right.
class Builder {
 public:
  explicit Builder(Mesh& mesh) : mesh_(mesh) {}

  // Adds a new vertex on each call and never merges equal ones, so faces that meet at a hard edge
  // can keep different normals at the same place.
  uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_.vertices.push_back({p, math::Normalize(n), uv});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }

  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_.vertices;
    const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The cross product's length is twice the triangle's area. The two vertices that coincide stay
    // in the mesh; only the empty triangle is left out.
    if (glm::length(face) < 1e-9f) return;  // collapsed corner at a pole
    const Vec3 want = v[a].normal + v[b].normal + v[c].normal;
    // Swapping two corners reverses the cross product. With a face of (0, -1, 0) and normals that
    // add up to (0, 3, 0), the dot product is -3, so b and c trade places and the triangle faces
    // up.
    if (glm::dot(face, want) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  // The corners must follow the outline, in either direction, because the quad is split along a-c.
  // A crossed order would make the two triangles overlap.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

 private:
  Mesh& mesh_;
};

// A point of a profile revolved about +Y: radius, height and the profile normal (radial, up).
struct ProfilePoint {
  float r;
  float y;
  float nr;
  float ny;
};

// Revolves consecutive profile points about +Y; pairs at the same place are hard edges.
void Lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  Builder b(mesh);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    ProfilePoint p0 = profile[i];
    ProfilePoint p1 = profile[i + 1];
    // sin(pi) is not quite 0: snap the poles so their corners weld into one point.
    if (std::abs(p0.r) < 1e-5f) p0.r = 0.0f;
    if (std::abs(p1.r) < 1e-5f) p1.r = 0.0f;
    // Skips the step between the two copies of a hard edge, which has no height or width. The test
    // is exact, so both copies must carry identical coordinates, as those from HardProfile do.
    if (p0.r == p1.r && p0.y == p1.y) continue;
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // Runs one step past the last segment: column `segments` lies where column 0 does but has u =
    // 1 instead of 0, so the texture doesn't run backwards across the final quad. With 32 segments
    // a band has 33 columns and 66 vertices.
    for (int k = 0; k <= segments; ++k) {
      const float phi = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(segments);
      const float c = std::cos(phi);
      const float s = std::sin(phi);
      const float u = static_cast<float>(k) / static_cast<float>(segments);
      b.Vertex({p0.r * c, p0.y, p0.r * s}, {p0.nr * c, p0.ny, p0.nr * s}, {u, static_cast<float>(i) / profile.size()});
      b.Vertex({p1.r * c, p1.y, p1.r * s}, {p1.nr * c, p1.ny, p1.nr * s}, {u, static_cast<float>(i + 1) / profile.size()});
    }
    for (int k = 0; k < segments; ++k) {
      const uint32_t v = first + static_cast<uint32_t>(k) * 2;
      // Even indices lie on p0 and odd ones on p1, so this order walks around the quad. At a pole
      // two of the corners coincide; Triangle drops one half and the other remains as a slice of
      // the cap.
      b.Quad(v, v + 1, v + 3, v + 2);
    }
  }
}

// A polyline profile with one flat normal per segment (hard edges at every point). The points
// run clockwise in the (radius, height) plane, so (-dy, dx) points out of the solid.
std::vector<ProfilePoint> HardProfile(const std::vector<Vec2>& points) {
  std::vector<ProfilePoint> out;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 d = points[i + 1] - points[i];
    // For a cylinder's top, from (0, h) to (radius, h), d is (radius, 0) and the normal becomes
    // (0, 1), up. For its wall, going down, d is (0, -2h) and the normal becomes (1, 0), outwards.
    const Vec2 n = math::Normalize(Vec2{-d.y, d.x});
    out.push_back({points[i].x, points[i].y, n.x, n.y});
    out.push_back({points[i + 1].x, points[i + 1].y, n.x, n.y});
  }
  return out;
}

void Finish(Mesh& mesh, const char* name, bool closed) {
  mesh.name = name;
  mesh.closed = closed;
  mesh.RecalculateBounds();
}

// Gives each of the six faces four vertices of its own, 24 in all, so that the edges stay sharp.
// The corner order is the same for both signs, which would turn one face of each pair inwards if
// Triangle did not correct it.
void BoxFaces(Builder& b, const Vec3& half) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n{0.0f};
      n[axis] = sign;
      Vec3 u{0.0f};
      Vec3 v{0.0f};
      // The two other axes span the face: for axis 1 (Y), u runs along Z and v along X.
      u[(axis + 1) % 3] = half[(axis + 1) % 3];
      v[(axis + 2) % 3] = half[(axis + 2) % 3];
      const Vec3 c = n * half[axis];
      const uint32_t i0 = b.Vertex(c - u - v, n, {0, 0});
      const uint32_t i1 = b.Vertex(c + u - v, n, {1, 0});
      const uint32_t i2 = b.Vertex(c + u + v, n, {1, 1});
      const uint32_t i3 = b.Vertex(c - u + v, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
  }
}

// Coordinates along one edge of a rounded box: dense in the rounded bands, none in between.
std::vector<float> RoundedCoords(float half, float radius, int segments) {
  std::vector<float> coords;
  for (int k = 0; k <= segments; ++k) {
    const float a = 0.5f * math::kPi * static_cast<float>(k) / static_cast<float>(segments);
    coords.push_back(-(half - radius) - radius * std::cos(a));
  }
  for (int k = segments; k >= 0; --k) {
    const float a = 0.5f * math::kPi * static_cast<float>(k) / static_cast<float>(segments);
    coords.push_back((half - radius) + radius * std::cos(a));
  }
  return coords;
}

}  // namespace

Mesh MeshBuilder::Box(const Vec3& size) {
  Mesh mesh;
  Builder b(mesh);
  BoxFaces(b, size * 0.5f);
  Finish(mesh, "box", true);
  return mesh;
}

Mesh MeshBuilder::Sphere(float radius, int segments, int rings) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    // Runs from the bottom pole (t = 0) to the top one (t = pi). Neighbouring bands get the same
    // normal at their common ring, which makes the shading smooth.
    profile.push_back({radius * std::sin(t), -radius * std::cos(t), std::sin(t), -std::cos(t)});
  }
  Mesh mesh;
  Lathe(mesh, profile, segments);
  Finish(mesh, "sphere", true);
  return mesh;
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  Mesh mesh;
  Lathe(mesh, HardProfile({{0, h}, {radius, h}, {radius, -h}, {0, -h}}), segments);
  Finish(mesh, "cylinder", true);
  return mesh;
}

Mesh MeshBuilder::Capsule(float radius, float height, int segments) {
  // `height` includes both caps, so c is half the length of the straight part. Height 2 and radius
  // 0.5 give c = 0.5 and ends at y = -1 and 1. A height below twice the radius gives c = 0, a
  // plain sphere of that radius.
  const float c = std::max(0.0f, height * 0.5f - radius);
  const int quarter = std::max(2, segments / 4);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= quarter; ++i) {
    const float t = 0.5f * math::kPi * static_cast<float>(i) / static_cast<float>(quarter);
    profile.push_back({radius * std::sin(t), -c - radius * std::cos(t), std::sin(t), -std::cos(t)});
  }
  // Repeats the equator at +c, after the lower cap ended at -c; the band between these two rings
  // is the straight wall. When c is 0 the rings coincide and Lathe skips that band.
  for (int i = 0; i <= quarter; ++i) {
    const float t = 0.5f * math::kPi * (1.0f + static_cast<float>(i) / static_cast<float>(quarter));
    profile.push_back({radius * std::sin(t), c - radius * std::cos(t), std::sin(t), -std::cos(t)});
  }
  Mesh mesh;
  Lathe(mesh, profile, segments);
  Finish(mesh, "capsule", true);
  return mesh;
}

Mesh MeshBuilder::RampWedge(float width, float height, float length) {
  const float w = width * 0.5f;
  const float l = length * 0.5f;
  Mesh mesh;
  Builder b(mesh);
  const Vec3 down{0, -1, 0};
  // The Vertex calls are arguments, so the compiler may run them in any order. Only the storage
  // order of the vertices can change: each returned index still names its own corner.
  b.Quad(b.Vertex({-w, 0, -l}, down, {0, 0}), b.Vertex({w, 0, -l}, down, {1, 0}),
         b.Vertex({w, 0, l}, down, {1, 1}), b.Vertex({-w, 0, l}, down, {0, 1}));
  const Vec3 back{0, 0, 1};
  b.Quad(b.Vertex({-w, 0, l}, back, {0, 0}), b.Vertex({w, 0, l}, back, {1, 0}),
         b.Vertex({w, height, l}, back, {1, 1}), b.Vertex({-w, height, l}, back, {0, 1}));
  // Perpendicular to the ramp's rise (0, height, length). For length 4 and height 3 it is (0, 0.8,
  // -0.6): up, and towards the low end at -Z.
  const Vec3 slope = math::Normalize(Vec3{0, length, -height});
  b.Quad(b.Vertex({-w, 0, -l}, slope, {0, 0}), b.Vertex({w, 0, -l}, slope, {1, 0}),
         b.Vertex({w, height, l}, slope, {1, 1}), b.Vertex({-w, height, l}, slope, {0, 1}));
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 n{side, 0, 0};
    b.Triangle(b.Vertex({side * w, 0, -l}, n, {0, 0}), b.Vertex({side * w, 0, l}, n, {1, 0}),
               b.Vertex({side * w, height, l}, n, {1, 1}));
  }
  Finish(mesh, "rampWedge", true);
  return mesh;
}

Mesh MeshBuilder::Plane(float width, float length, int subdivisions) {
  const int n = std::max(1, subdivisions);
  Mesh mesh;
  Builder b(mesh);
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(n);
      const float v = static_cast<float>(j) / static_cast<float>(n);
      // The texture coordinate follows size, not subdivisions: one repeat per 10 units, so a width
      // of 25 runs u from 0 to 2.5.
      b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * length}, {0, 1, 0}, {u * width * 0.1f, v * length * 0.1f});
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // Vertices were stored row by row with n + 1 in each; for n = 2, at(1, 1) is 4, the centre.
      const auto at = [n](int x, int y) { return static_cast<uint32_t>(y * (n + 1) + x); };
      b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
  Finish(mesh, "plane", false);
  return mesh;
}

Mesh MeshBuilder::Torus(float majorRadius, float minorRadius, int segments, int sides) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= sides; ++i) {
    // The modulo gives the last profile point the angle 0 again, so it equals the first exactly.
    // Using 2 * pi would leave a tiny rounding gap where the tube closes.
    const float a = 2.0f * math::kPi * static_cast<float>(i % sides) / static_cast<float>(sides);
    profile.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a), std::cos(a), std::sin(a)});
  }
  Mesh mesh;
  Lathe(mesh, profile, segments);
  Finish(mesh, "torus", true);
  return mesh;
}

Mesh MeshBuilder::Coin(float radius, float thickness, int segments) {
  // b is half the thickness at the rim and a the half thickness of the sunken face. A thickness of
  // 0.12 puts the rim at 0.06 and the face at 0.036, joined by a bevel between 78% and 84% of the
  // radius.
  const float b = thickness * 0.5f;
  const float a = thickness * 0.3f;
  const float inner = radius * 0.78f;
  const float rimStart = radius * 0.84f;
  Mesh mesh;
  Lathe(mesh, HardProfile({{0, a}, {inner, a}, {rimStart, b}, {radius, b}, {radius, -b}, {rimStart, -b},
                           {inner, -a}, {0, -a}}),
        segments);
  // Stand the coin on its edge so that its faces look along the track.
  const Quat turn = math::Euler(90.0f, 0.0f, 0.0f);
  // Normals must turn with the positions or the lighting would be off. The triangles need no
  // change, since a rotation keeps their winding. This has to come before Finish, which measures
  // the box.
  for (MeshVertex& v : mesh.vertices) {
    v.position = turn * v.position;
    v.normal = turn * v.normal;
  }
  Finish(mesh, "coin", true);
  return mesh;
}

Mesh MeshBuilder::RoundedBox(const Vec3& size, float radius, int segments) {
  const Vec3 half = size * 0.5f;
  // A radius above the smallest half size would make `inner` negative and turn the clamp range
  // below inside out.
  const float r = std::min({radius, half.x, half.y, half.z});
  const Vec3 inner = half - Vec3{r};
  std::array<std::vector<float>, 3> coords;
  for (int axis = 0; axis < 3; ++axis) coords[axis] = RoundedCoords(half[axis], r, std::max(1, segments));
  Mesh mesh;
  Builder b(mesh);
  for (int axis = 0; axis < 3; ++axis) {
    const int ua = (axis + 1) % 3;
    const int va = (axis + 2) % 3;
    for (float sign : {-1.0f, 1.0f}) {
      const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
      const size_t nu = coords[ua].size();
      const size_t nv = coords[va].size();
      for (size_t j = 0; j < nv; ++j) {
        for (size_t i = 0; i < nu; ++i) {
          Vec3 q{0.0f};
          q[axis] = sign * half[axis];
          q[ua] = coords[ua][i];
          q[va] = coords[va][j];
          // The nearest point of the inner box is the centre of the rounding, and the vertex goes
          // r away from it towards q. With half 1 and r 0.2, q = (1, 0.941, 0) has core (0.8, 0.8,
          // 0), normal (0.816, 0.577, 0) and ends at (0.963, 0.915, 0). Faces that share an edge
          // compute the same q there, so they meet without a gap.
          const Vec3 core = glm::clamp(q, -inner, inner);
          Vec3 n = math::Normalize(q - core);
          // With r = 0 the point and its core coincide and give no direction, so the face's own
          // axis is used and the result is a sharp box.
          if (glm::dot(n, n) == 0.0f) n[axis] = sign;
          b.Vertex(core + n * r, n, {static_cast<float>(i) / (nu - 1), static_cast<float>(j) / (nv - 1)});
        }
      }
      for (size_t j = 0; j + 1 < nv; ++j) {
        for (size_t i = 0; i + 1 < nu; ++i) {
          const uint32_t v0 = first + static_cast<uint32_t>(j * nu + i);
          b.Quad(v0, v0 + 1, v0 + 1 + static_cast<uint32_t>(nu), v0 + static_cast<uint32_t>(nu));
        }
      }
    }
  }
  Finish(mesh, "roundedBox", true);
  return mesh;
}

Mesh MeshBuilder::CurvedStrip(const CurvedStripDef& def) {
  const int segs = std::max(1, def.segments);
  // An angle near zero has no usable arc, its path length would shrink to nothing, so the strip
  // runs `length` units along +Z instead. Otherwise `length` is not used.
  const bool straight = std::abs(def.angle) < 1e-3f;
  const float sign = def.angle < 0.0f ? -1.0f : 1.0f;
  const float totalRad = def.angle * math::kDegToRad;
  const float pathLength = straight ? def.length : def.radius * std::abs(totalRad);
  struct Frame {
    Vec3 origin;
    Vec3 heading;
    Vec3 right;
  };
  const auto frameAt = [&](float t) {
    if (straight) return Frame{{0, 0, t * def.length}, {0, 0, 1}, {1, 0, 0}};
    const float a = t * totalRad;
    // A positive angle bends towards +X, a negative one towards -X, and both set off along +Z.
    // Angle 90 with radius 6 ends at (6, 0, 6) heading +X; angle -90 ends at (-6, 0, 6) heading
    // -X. `sign` cancels the negative sine, which would otherwise send a left turn backwards.
    return Frame{{sign * def.radius * (1 - std::cos(a)), 0, sign * def.radius * std::sin(a)},
                 {std::sin(a), 0, std::cos(a)},
                 {std::cos(a), 0, -std::sin(a)}};
  };
  // Cross-section corners (sideways, up), in order around the outline, and the outward side
  // normal of the edge from each corner to the next.
  const float x0 = def.offset - def.width * 0.5f;
  const float x1 = def.offset + def.width * 0.5f;
  const float y0 = def.top - def.thickness;
  const float y1 = def.top;
  const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  const Vec2 sideNormals[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  Mesh mesh;
  Builder b(mesh);
  for (int side = 0; side < 4; ++side) {
    const Vec2 c0 = corners[side];
    const Vec2 c1 = corners[(side + 1) % 4];
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // Each side has its own two rows of vertices, so the long edges stay sharp while the normals
    // turn smoothly along the curve.
    for (int s = 0; s <= segs; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(segs);
      const Frame f = frameAt(t);
      const Vec3 n = f.right * sideNormals[side].x + Vec3{0, sideNormals[side].y, 0};
      // The texture repeats once per strip width of path: angle 90, radius 6 and width 4 give a
      // path of 9.42 and v up to 2.36. The lower limit prevents a division by zero.
      const float v = t * pathLength / std::max(def.width, 0.01f);
      b.Vertex(f.origin + f.right * c0.x + Vec3{0, c0.y, 0}, n, {0, v});
      b.Vertex(f.origin + f.right * c1.x + Vec3{0, c1.y, 0}, n, {1, v});
    }
    for (int s = 0; s < segs; ++s) {
      const uint32_t v0 = first + static_cast<uint32_t>(s) * 2;
      b.Quad(v0, v0 + 1, v0 + 3, v0 + 2);
    }
  }
  // Closes both ends, which is what lets the strip count as a closed mesh. The caps face away from
  // the strip, against the heading at the start and along it at the end.
  for (float end : {0.0f, 1.0f}) {
    const Frame f = frameAt(end);
    const Vec3 n = end == 0.0f ? -f.heading : f.heading;
    uint32_t idx[4];
    for (int k = 0; k < 4; ++k) {
      idx[k] = b.Vertex(f.origin + f.right * corners[k].x + Vec3{0, corners[k].y, 0}, n,
                        {(corners[k].x - x0) / (x1 - x0), (corners[k].y - y0) / std::max(def.thickness, 0.01f)});
    }
    b.Quad(idx[0], idx[1], idx[2], idx[3]);
  }
  Finish(mesh, "curvedStrip", true);
  return mesh;
}

Mesh MeshBuilder::Quad() {
  Mesh mesh;
  Builder b(mesh);
  // Faces -Z only, and counts as open because it encloses no volume.
  const Vec3 n{0, 0, -1};
  b.Quad(b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0}), b.Vertex({0.5f, -0.5f, 0}, n, {1, 0}),
         b.Vertex({0.5f, 0.5f, 0}, n, {1, 1}), b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
  Finish(mesh, "quad", false);
  return mesh;
}

// On a parse error or an unknown shape `out` is left untouched.
bool MeshBuilder::FromSpec(const std::string& text, Mesh& out, std::string& error) {
  AssetSpec spec;
  if (!spec.Parse(text, error)) return false;
  const std::string& kind = spec.Kind();
  const auto size = [&](float fallback) {
    // "size" is the fallback for each axis, so "box:size=2,y=1" gives 2 x 1 x 2.
    const float s = spec.Number("size", fallback);
    return Vec3{spec.Number("x", s), spec.Number("y", s), spec.Number("z", s)};
  };
  const auto segments = [&](int fallback) { return spec.Integer("segments", fallback, 3, 256); };
  if (kind == "box" || kind == "cube") {
    out = Box(size(1.0f));
  } else if (kind == "sphere") {
    const float radius = spec.Number("radius", 0.5f);
    const int segs = segments(32);
    out = Sphere(radius, segs, spec.Integer("rings", segs / 2, 2, 128));
  } else if (kind == "cylinder") {
    const float radius = spec.Number("radius", 0.5f);
    out = Cylinder(radius, spec.Number("height", 1.0f), segments(32));
  } else if (kind == "capsule") {
    const float radius = spec.Number("radius", 0.5f);
    out = Capsule(radius, spec.Number("height", 2.0f), segments(24));
  } else if (kind == "rampWedge" || kind == "ramp" || kind == "wedge") {
    const float width = spec.Number("width", 1.0f);
    const float height = spec.Number("height", 1.0f);
    out = RampWedge(width, height, spec.Number("length", 1.0f));
  } else if (kind == "plane") {
    const float width = spec.Number("width", 10.0f);
    const float length = spec.Number("length", 10.0f);
    out = Plane(width, length, spec.Integer("subdivisions", 1, 1, 512));
  } else if (kind == "torus") {
    const float major = spec.Number("radius", 0.5f);
    const float minor = spec.Number("tube", 0.15f);
    const int segs = segments(32);
    out = Torus(major, minor, segs, spec.Integer("sides", 16, 3, 128));
  } else if (kind == "coin") {
    const float radius = spec.Number("radius", 0.5f);
    out = Coin(radius, spec.Number("thickness", 0.12f), segments(32));
  } else if (kind == "roundedBox") {
    const Vec3 s = size(1.0f);
    const float radius = spec.Number("radius", 0.15f);
    out = RoundedBox(s, radius, segments(4));
  } else if (kind == "curvedStrip") {
    // Starts from the struct's defaults, so a key left out of the spec keeps its default value.
    CurvedStripDef def;
    def.angle = spec.Number("angle", def.angle);
    def.radius = spec.Number("radius", def.radius);
    def.width = spec.Number("width", def.width);
    def.thickness = spec.Number("thickness", def.thickness);
    def.length = spec.Number("length", def.length);
    def.offset = spec.Number("offset", def.offset);
    def.top = spec.Number("top", def.top);
    def.segments = segments(def.segments);
    out = CurvedStrip(def);
  } else if (kind == "quad") {
    out = Quad();
  } else {
    error = "unknown mesh shape \"" + kind +
            "\" (box, sphere, cylinder, capsule, rampWedge, plane, torus, coin, roundedBox, curvedStrip, quad)";
    return false;
  }
  // Replaces the plain shape name set by Finish, so that meshes of one shape with different
  // parameters can be told apart.
  out.name = text;
  // The spec has the last word: the result can still be false here, with `out` already holding the
  // built mesh, so callers must go by the return value.
  return spec.Finish(error);
}

}  // namespace rs
