#include "platform/physics/CornerGrid.h"

#include <cmath>

namespace rs::detail {

namespace {

// Cubes of 1/64 m (a power of two, so scaling by it is exact), shifted by half a cube so that round
// coordinates lie in the middle of one rather than on a side.
constexpr double kCubesPerMetre = 64.0;
constexpr double kShift = 0.5;
// Near a side means closer to it than kReach, in cube edges.
constexpr double kNearSide = CornerGrid::kReach * kCubesPerMetre;
// Cube coordinates take 21 bits each in a key.
constexpr int64_t kBias = int64_t{1} << 20;
constexpr double kLimit = static_cast<double>(kBias - 2);

uint64_t Slot(uint64_t key, uint64_t mask) { return (key * 0x9E3779B97F4A7C15ull >> 20) & mask; }

}  // namespace

uint64_t CornerGrid::Key(int64_t x, int64_t y, int64_t z) {
  return (static_cast<uint64_t>(x + kBias) << 42) | (static_cast<uint64_t>(y + kBias) << 21) |
         static_cast<uint64_t>(z + kBias);
}

int64_t CornerGrid::CubeOf(float coordinate) {
  return static_cast<int64_t>(std::floor(static_cast<double>(coordinate) * kCubesPerMetre + kShift));
}

int CornerGrid::Span(float coordinate, int64_t& first) {
  const double inCubes = static_cast<double>(coordinate) * kCubesPerMetre + kShift;
  const double cube = std::floor(inCubes);
  const double f = inCubes - cube;
  first = static_cast<int64_t>(cube);
  if (f < kNearSide) {
    --first;
    return 2;
  }
  return f > 1.0 - kNearSide ? 2 : 1;
}

bool CornerGrid::Build(const std::vector<Vec3>& points) {
  const size_t n = points.size();
  std::vector<uint64_t> keys(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = points[i];
    for (int axis = 0; axis < 3; ++axis) {
      if (!(std::fabs(static_cast<double>(p[axis]) * kCubesPerMetre) < kLimit)) return false;
    }
    keys[i] = Key(CubeOf(p.x), CubeOf(p.y), CubeOf(p.z));
  }
  size_t capacity = 16;
  while (capacity < 2 * n) capacity *= 2;
  slotMask_ = capacity - 1;
  slotKeys_.assign(capacity, 0);
  slotCells_.assign(capacity, kNone);
  std::vector<uint32_t> cellOf(n);
  uint32_t cells = 0;
  for (size_t i = 0; i < n; ++i) {
    uint64_t slot = Slot(keys[i], slotMask_);
    while (slotCells_[slot] != kNone && slotKeys_[slot] != keys[i]) slot = (slot + 1) & slotMask_;
    if (slotCells_[slot] == kNone) {
      slotKeys_[slot] = keys[i];
      slotCells_[slot] = cells++;
    }
    cellOf[i] = slotCells_[slot];
  }
  cellStart_.assign(static_cast<size_t>(cells) + 1, 0);
  for (uint32_t cell : cellOf) ++cellStart_[cell + 1];
  for (uint32_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  cellPoints_.resize(n);
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < n; ++i) cellPoints_[fill[cellOf[i]]++] = static_cast<uint32_t>(i);
  return true;
}

uint32_t CornerGrid::Find(uint64_t key) const {
  if (slotCells_.empty()) return kNone;
  for (uint64_t slot = Slot(key, slotMask_);; slot = (slot + 1) & slotMask_) {
    if (slotCells_[slot] == kNone) return kNone;
    if (slotKeys_[slot] == key) return slotCells_[slot];
  }
}

}  // namespace rs::detail
