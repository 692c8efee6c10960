#pragma once
#include "level/TrackPath.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace rs {

/// A rectangle across the track, relative to the centre line of the driving surface: from `left`
/// to `right` sideways (world units, + is right) and from `bottom` to `top` in height.
struct TrackCrossSection {
  float left = -2.5f;
  float right = 2.5f;
  float bottom = -0.5f;
  float top = 0.0f;
};

/// Closed solids swept along consecutive track pieces, in the space of the first piece's start
/// (origin, heading +Z). Consecutive pieces share their seam vertices exactly, so a collider made
/// of one sweep has no gap and no step where pieces meet.
class TrackSweep {
 public:
  /// Adds the solid of `section` swept along `pieces` (each starting where the one before ends).
  void Add(const std::vector<TrackPieceShape>& pieces, const TrackCrossSection& section);
  /// The same for each of `sections` in turn, the pieces' poses worked out once for all.
  void Add(const std::vector<TrackPieceShape>& pieces, std::initializer_list<TrackCrossSection> sections);

  /// The triangles as a render mesh (flat normals, vertices not shared between faces).
  void ToMesh(Mesh& out) const;
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  /// Hand the triangles over, leaving the sweep empty.
  std::vector<Vec3> TakeVertices() { return std::move(vertices_); }
  std::vector<uint32_t> TakeIndices() { return std::move(indices_); }

  /// Where along `piece` its cross-sections lie: every half unit on curves and grade changes, the
  /// ends only on a stretch of even grade.
  static std::vector<float> Samples(const TrackPieceShape& piece);

 private:
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward);
  void AddSolid(const std::vector<TrackPose>& poses, const TrackCrossSection& section);

  std::vector<Vec3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace rs
