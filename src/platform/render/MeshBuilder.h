#pragma once
#include "platform/render/Mesh.h"

#include <string>

namespace rs {

/// Sizes of the curved track strip: a rectangular cross-section swept along an arc.
struct CurvedStripDef {
  /// Degrees of turn; positive turns right (towards +X), 0 makes a straight piece of `length`.
  float angle = 90.0f;
  /// Radius of the centre line, in world units.
  float radius = 6.0f;
  float width = 4.0f;
  float thickness = 0.5f;
  /// Length of a straight piece (angle 0).
  float length = 10.0f;
  /// Sideways offset of the cross-section's centre from the path (rails sit at +-width/2).
  float offset = 0.0f;
  /// Height of the top surface above the path.
  float top = 0.0f;
  int segments = 24;
};

/// Builds the procedural shapes in mesh units (1 unit = 1 m), centred on the origin unless said.
/// Every solid comes out closed, with unit normals and indices in range.
class MeshBuilder {
 public:
  /// A box of the given size.
  static Mesh Box(const Vec3& size = Vec3{1.0f});
  static Mesh Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  /// Axis along +Y.
  static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 32);
  /// Total height along +Y, including the two half-spheres.
  static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
  /// A ramp rising along +Z from height 0 at z = -length/2 to `height` at z = +length/2;
  /// its bottom lies at y = 0.
  static Mesh RampWedge(float width = 1.0f, float height = 1.0f, float length = 1.0f);
  /// A flat, upward-facing plane in XZ (not closed).
  static Mesh Plane(float width = 10.0f, float length = 10.0f, int subdivisions = 1);
  /// A ring around +Y.
  static Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 32, int sides = 16);
  /// A coin facing +-Z (standing on edge) with a raised rim.
  static Mesh Coin(float radius = 0.5f, float thickness = 0.12f, int segments = 32);
  /// A box whose edges and corners are rounded by `radius`.
  static Mesh RoundedBox(const Vec3& size = Vec3{1.0f}, float radius = 0.15f, int segments = 4);
  static Mesh CurvedStrip(const CurvedStripDef& def);
  /// A unit quad in XY facing -Z (towards a camera looking along +Z), for billboards.
  static Mesh Quad();

  /// Builds a mesh from its spec ("box:x=2" ...). False with `error` for an unknown shape or
  /// parameter.
  static bool FromSpec(const std::string& spec, Mesh& out, std::string& error);
};

}  // namespace rs
