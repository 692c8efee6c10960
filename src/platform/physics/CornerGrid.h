#pragma once
// Internal to the physics module: finding the corners of a mesh that are one corner.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace rs::detail {

/// Points sorted into small cubes, so that the points lying within kReach of a point are found in
/// about constant time (the triangles of a swept track each have their own corners, and a corner is
/// shared by the triangles whose corners lie on it).
class CornerGrid {
 public:
  /// Points closer than this to each other are always offered by ForEachNear.
  static constexpr float kReach = 1.0f / 1024.0f;

  /// Sorts `points` (kept by reference: they must outlive the grid). False when one is not finite
  /// or lies beyond about 16 km of the origin.
  bool Build(const std::vector<Vec3>& points);

  /// Calls `visit(index)` for every point in the cubes that points within kReach of `p` can lie
  /// in: all of those, and a few more.
  template <class Visit>
  void ForEachNear(const Vec3& p, Visit&& visit) const {
    int64_t first[3];
    int count[3];
    for (int axis = 0; axis < 3; ++axis) count[axis] = Span(p[axis], first[axis]);
    for (int64_t x = first[0]; x < first[0] + count[0]; ++x) {
      for (int64_t y = first[1]; y < first[1] + count[1]; ++y) {
        for (int64_t z = first[2]; z < first[2] + count[2]; ++z) {
          const uint32_t cell = Find(Key(x, y, z));
          if (cell == kNone) continue;
          for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) visit(cellPoints_[i]);
        }
      }
    }
  }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;

  static uint64_t Key(int64_t x, int64_t y, int64_t z);
  /// The cubes along one axis: the point's own and, near a side, the one beyond.
  static int Span(float coordinate, int64_t& first);
  static int64_t CubeOf(float coordinate);
  uint32_t Find(uint64_t key) const;

  // An open-addressed table from a cube's key to its number; the points of cube c are
  // cellPoints_[cellStart_[c] .. cellStart_[c + 1]).
  std::vector<uint64_t> slotKeys_;
  std::vector<uint32_t> slotCells_;
  uint64_t slotMask_ = 0;
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> cellPoints_;
};

}  // namespace rs::detail
