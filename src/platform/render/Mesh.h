#pragma once
#include "platform/render/Bounds.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rs {

/// One corner of a mesh: position and normal in mesh units, texture coordinate.
struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

/// Triangles kept on the CPU side (the renderer uploads them on first use; the physics mesh
/// collider reads them). Winding: seen from outside, a triangle runs clockwise, so
/// cross(b - a, c - a) points out of the surface (the left-handed frame of the world).
/// Library meshes (by spec, see Resolve) live for the whole run; a mesh made in code must outlive
/// the renderers that draw it, and the renderer notices when it is gone.
class Mesh : public Object {
 public:
  static constexpr const char* kAssetKind = "mesh";
  /// The library mesh for `spec`: a procedural shape with parameters ("box:x=2,y=1,z=2",
  /// "sphere", "coin", "rampWedge", "curvedStrip:angle=90,radius=6,width=4" ...) or a file under
  /// content/meshes ("rock" or "rock.obj"). Built once, then shared. False with `error` set.
  static bool Resolve(const std::string& spec, const Mesh*& out, std::string& error);

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  /// True for shapes that enclose a volume (every edge shared by two triangles).
  bool closed = true;

  /// Box around every vertex; kept up to date by RecalculateBounds.
  const Bounds& LocalBounds() const { return bounds_; }
  void RecalculateBounds();
  size_t TriangleCount() const { return indices.size() / 3; }
  /// Bumped by any change made through RecalculateBounds, so the renderer re-uploads.
  uint32_t Version() const { return version_; }

 private:
  Bounds bounds_;
  uint32_t version_ = 0;
};

}  // namespace rs
