#include "platform/physics/CornerGrid.h"

#include <cmath>
#include <cstring>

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

uint32_t Bits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

}  // namespace

void CornerGrid::Table::Reset(size_t count) {
  size_t capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  mask_ = capacity - 1;
  keys_.assign(capacity, 0);
  values_.assign(capacity, kNone);
}

uint64_t CornerGrid::Table::SlotOf(uint64_t key) const { return ((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_; }

uint32_t CornerGrid::Table::Find(uint64_t key) const {
  for (uint64_t slot = SlotOf(key);; slot = (slot + 1) & mask_) {
    if (values_[slot] == kNone || keys_[slot] == key) return values_[slot];
  }
}

void CornerGrid::Table::Set(uint64_t key, uint32_t value) {
  uint64_t slot = SlotOf(key);
  while (values_[slot] != kNone && keys_[slot] != key) slot = (slot + 1) & mask_;
  keys_[slot] = key;
  values_[slot] = value;
}

uint32_t CornerGrid::Table::FindOrAdd(uint64_t key, uint32_t value) {
  for (uint64_t slot = SlotOf(key);; slot = (slot + 1) & mask_) {
    if (values_[slot] == kNone) {
      keys_[slot] = key;
      values_[slot] = value;
      return value;
    }
    if (keys_[slot] == key) return values_[slot];
  }
}

uint64_t CornerGrid::CubeKey(int64_t x, int64_t y, int64_t z) {
  return (static_cast<uint64_t>(x + kBias) << 42) | (static_cast<uint64_t>(y + kBias) << 21) |
         static_cast<uint64_t>(z + kBias);
}

uint64_t CornerGrid::PlaceKey(const Vec3& p) {
  // Not unique to a place: a spot is found by its key and then compared.
  return (static_cast<uint64_t>(Bits(p.x)) << 32 | Bits(p.y)) ^ (static_cast<uint64_t>(Bits(p.z)) * 0xC2B2AE3D27D4EB4Full);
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
  for (const Vec3& p : points) {
    for (int axis = 0; axis < 3; ++axis) {
      if (!(std::fabs(static_cast<double>(p[axis]) * kCubesPerMetre) < kLimit)) return false;
    }
  }
  GatherSpots(points);
  SortIntoCubes();
  return true;
}

void CornerGrid::GatherSpots(const std::vector<Vec3>& points) {
  Table places;
  places.Reset(points.size());
  spots_.clear();
  spots_.reserve(points.size());
  spotOf_.resize(points.size());
  std::vector<uint32_t> sameKey;  // per spot: the spot gathered before it under the same key
  sameKey.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec3& p = points[i];
    const uint64_t key = PlaceKey(p);
    const uint32_t newest = places.Find(key);
    uint32_t spot = newest;
    while (spot != kNone && !(spots_[spot] == p)) spot = sameKey[spot];
    if (spot == kNone) {
      spot = static_cast<uint32_t>(spots_.size());
      spots_.push_back(p);
      sameKey.push_back(newest);
      places.Set(key, spot);
    }
    spotOf_[i] = spot;
  }
}

void CornerGrid::SortIntoCubes() {
  const size_t n = spots_.size();
  cubes_.Reset(n);
  std::vector<uint32_t> cubeOf(n);
  uint32_t cubes = 0;
  for (size_t s = 0; s < n; ++s) {
    const Vec3& p = spots_[s];
    cubeOf[s] = cubes_.FindOrAdd(CubeKey(CubeOf(p.x), CubeOf(p.y), CubeOf(p.z)), cubes);
    if (cubeOf[s] == cubes) ++cubes;
  }
  cubeStart_.assign(static_cast<size_t>(cubes) + 1, 0);
  for (uint32_t cube : cubeOf) ++cubeStart_[cube + 1];
  for (uint32_t c = 0; c < cubes; ++c) cubeStart_[c + 1] += cubeStart_[c];
  cubeSpots_.resize(n);
  std::vector<uint32_t> fill(cubeStart_.begin(), cubeStart_.end() - 1);
  for (size_t s = 0; s < n; ++s) cubeSpots_[fill[cubeOf[s]]++] = static_cast<uint32_t>(s);
}

}  // namespace rs::detail
