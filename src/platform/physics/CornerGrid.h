#pragma once
// Internal to the physics module: finding the corners of a mesh that are one corner.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace rs::detail {

/// Points gathered into spots (the points at exactly one place: the triangles of a swept track
/// each have corners of their own, four or more to a spot) and the spots sorted into small cubes,
/// so that the spots lying within kReach of a spot are found in about constant time.
class CornerGrid {
 public:
  /// Spots closer than this to each other are always offered by ForEachSpotNear.
  static constexpr float kReach = 1.0f / 1024.0f;

  /// False when a point is not finite or lies beyond about 16 km of the origin.
  bool Build(const std::vector<Vec3>& points);

  uint32_t SpotCount() const { return static_cast<uint32_t>(spots_.size()); }
  uint32_t SpotOf(uint32_t point) const { return spotOf_[point]; }
  const Vec3& Spot(uint32_t spot) const { return spots_[spot]; }

  /// Calls `visit(spot)` for every spot in the cubes that spots within kReach of `spot` can lie
  /// in: all of those (itself included), and a few more.
  template <class Visit>
  void ForEachSpotNear(uint32_t spot, Visit&& visit) const {
    int64_t first[3];
    int count[3];
    for (int axis = 0; axis < 3; ++axis) count[axis] = Span(spots_[spot][axis], first[axis]);
    for (int64_t x = first[0]; x < first[0] + count[0]; ++x) {
      for (int64_t y = first[1]; y < first[1] + count[1]; ++y) {
        for (int64_t z = first[2]; z < first[2] + count[2]; ++z) {
          const uint32_t cube = cubes_.Find(CubeKey(x, y, z));
          if (cube == kNone) continue;
          for (uint32_t i = cubeStart_[cube]; i < cubeStart_[cube + 1]; ++i) visit(cubeSpots_[i]);
        }
      }
    }
  }

 private:
  static constexpr uint32_t kNone = 0xffffffffu;

  /// An open-addressed table from 64-bit keys to numbers, sized once for `count` keys.
  class Table {
   public:
    void Reset(size_t count);
    /// The number stored under `key`, or kNone.
    uint32_t Find(uint64_t key) const;
    /// The number under `key`, storing `value` there first if there is none.
    uint32_t FindOrAdd(uint64_t key, uint32_t value);
    /// Stores `value` under `key`, replacing what was there.
    void Set(uint64_t key, uint32_t value);

   private:
    uint64_t SlotOf(uint64_t key) const;
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> values_;
    uint64_t mask_ = 0;
  };

  static uint64_t CubeKey(int64_t x, int64_t y, int64_t z);
  static uint64_t PlaceKey(const Vec3& p);
  /// The cubes along one axis: the point's own and, near a side, the one beyond.
  static int Span(float coordinate, int64_t& first);
  static int64_t CubeOf(float coordinate);
  void GatherSpots(const std::vector<Vec3>& points);
  void SortIntoCubes();

  std::vector<Vec3> spots_;
  std::vector<uint32_t> spotOf_;
  Table cubes_;
  // The spots of cube c are cubeSpots_[cubeStart_[c] .. cubeStart_[c + 1]).
  std::vector<uint32_t> cubeStart_;
  std::vector<uint32_t> cubeSpots_;
};

}  // namespace rs::detail
