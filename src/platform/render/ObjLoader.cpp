/*
 * Turns OBJ text into an indexed triangle mesh in a single pass. Parse collects positions, texture
 * coordinates and normals as their lines come, and each face line looks up what has been read so
 * far, so a face can only refer to data above it. LoadFile reads the whole file into memory and
 * hands it to Parse with the path as source, which thus also becomes the mesh's name.
 */
#include "platform/render/ObjLoader.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace rs {

namespace {

// Indices stay 1-based as in the text, so that 0 can mark a missing texture coordinate or normal;
// subtract 1 before using them on the vectors.
struct Corner {
  int v = 0;
  int vt = 0;
  int vn = 0;
};

// Reads up to `count` numbers and succeeds once at least `minCount` were found. Anything after the
// last wanted number is ignored, and entries of `out` that were not reached keep the caller's
// value.
bool ParseFloats(std::string_view rest, float* out, int count, int minCount) {
  int n = 0;
  while (n < count) {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.empty()) break;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out[n]);
    if (ec != std::errc{}) return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    ++n;
  }
  return n >= minCount;
}

// One index of a face corner: 1-based, or negative counting back from the end; 0 when absent.
bool ResolveIndex(std::string_view text, size_t count, int& out) {
  if (text.empty()) {
    out = 0;
    return true;
  }
  int raw = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), raw);
  if (ec != std::errc{} || end != text.data() + text.size() || raw == 0) return false;
  // With count = 5, -1 becomes 5 and -5 becomes 1, while -6 becomes 0 and fails the range check
  // below.
  out = raw > 0 ? raw : static_cast<int>(count) + raw + 1;
  return out >= 1 && out <= static_cast<int>(count);
}

}  // namespace

bool ObjLoader::Parse(std::string_view text, const std::string& source, Mesh& out, std::string& error) {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<Vec3> normals;
  // Cleared before parsing, so after a failure `out` holds at most the faces read up to the bad
  // line, never its earlier contents.
  out = Mesh{};
  int lineNo = 0;
  std::vector<Corner> face;
  const auto fail = [&](const std::string& what) {
    error = source + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    // LoadFile opens files in binary mode, so Windows line endings arrive here with their carriage
    // return.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t sp = line.find_first_of(" \t");
    const std::string_view tag = line.substr(0, sp);
    const std::string_view rest = sp == std::string_view::npos ? std::string_view{} : line.substr(sp + 1);
    float f[3] = {0, 0, 0};
    if (tag == "v") {
      if (!ParseFloats(rest, f, 3, 3)) return fail("vertex needs three numbers");
      positions.push_back({-f[0], f[1], f[2]});
    } else if (tag == "vt") {
      // One number is enough: the second coordinate then keeps the 0 that f was filled with.
      if (!ParseFloats(rest, f, 2, 1)) return fail("texture coordinate needs numbers");
      uvs.push_back({f[0], f[1]});
    } else if (tag == "vn") {
      if (!ParseFloats(rest, f, 3, 3)) return fail("normal needs three numbers");
      normals.push_back(math::Normalize(Vec3{-f[0], f[1], f[2]}));
    } else if (tag == "f") {
      face.clear();
      std::istringstream corners{std::string(rest)};
      std::string token;
      while (corners >> token) {
        Corner c;
        const size_t s1 = token.find('/');
        const size_t s2 = s1 == std::string::npos ? std::string::npos : token.find('/', s1 + 1);
        const std::string_view t(token);
        // Accepts "7", "7/2", "7//3" and "7/2/3". The position is required; an empty part between
        // or after slashes resolves to 0. Without a second slash the length computed from s2 is
        // huge, and substr cuts it to the rest of the token.
        const bool ok = ResolveIndex(t.substr(0, s1), positions.size(), c.v) && c.v != 0 &&
                        (s1 == std::string::npos || ResolveIndex(t.substr(s1 + 1, s2 - s1 - 1), uvs.size(), c.vt)) &&
                        (s2 == std::string::npos || ResolveIndex(t.substr(s2 + 1), normals.size(), c.vn));
        if (!ok) return fail("face corner \"" + token + "\" refers to nothing");
        face.push_back(c);
      }
      if (face.size() < 3) return fail("face needs at least three corners");
      const Vec3 a = positions[face[0].v - 1];
      const Vec3 b = positions[face[1].v - 1];
      const Vec3 c = positions[face[2].v - 1];
      // Mirroring X turned the winding round: the face normal is the other cross product.
      const Vec3 faceNormal = math::Normalize(glm::cross(c - a, b - a));
      // Each face appends vertices of its own, even where positions coincide, so a computed face
      // normal cannot spread to neighbouring faces.
      const uint32_t first = static_cast<uint32_t>(out.vertices.size());
      for (const Corner& corner : face) {
        MeshVertex v;
        v.position = positions[corner.v - 1];
        v.uv = corner.vt != 0 ? uvs[corner.vt - 1] : Vec2{0.0f};
        v.normal = corner.vn != 0 ? normals[corner.vn - 1] : faceNormal;
        out.vertices.push_back(v);
      }
      // Fans the polygon around its first corner, swapping the last two indices to make up for the
      // mirrored X. A quad gives (0, 2, 1) and (0, 3, 2), counted from `first`.
      for (uint32_t k = 1; k + 1 < face.size(); ++k) {
        out.indices.insert(out.indices.end(), {first, first + k + 1, first + k});
      }
    }
    // Groups, objects, materials and smoothing flags do not change the triangles.
  }
  if (out.indices.empty()) {
    lineNo = 0;
    return fail("no faces");
  }
  out.name = source;
  out.closed = false;
  out.RecalculateBounds();
  return true;
}

bool ObjLoader::LoadFile(const std::string& path, Mesh& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open mesh file";
    return false;
  }
  std::stringstream buffer;
  buffer << file.rdbuf();
  return Parse(buffer.str(), path, out, error);
}

}  // namespace rs
