#include "level/LevelPreparation.h"

#include "level/TrackMeshBuilder.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

#include <algorithm>
#include <chrono>

namespace rs {

namespace {
// Pieces are started in one frame while it has spent less than this on them: an idle frame then
// carries at most this and one piece (the largest, a long track's edge records, takes a few ms).
constexpr std::chrono::microseconds kFrameBudget{2000};
}  // namespace

void LevelPreparation::Begin(const Template& level) {
  Clear();
  if (std::find(prepared_.begin(), prepared_.end(), &level) != prepared_.end()) return;
  level_ = &level;
  level.Root().GetComponentsInChildren<const TrackMeshBuilder>(builders_, true);
}

bool LevelPreparation::Step() {
  if (level_ == nullptr) return false;
  // Per builder its sweep, then its collider's structure in two pieces (tree, edge records).
  const auto start = std::chrono::steady_clock::now();
  while (next_ < 2 * builders_.size() && std::chrono::steady_clock::now() - start < kFrameBudget) {
    const TrackMeshBuilder& builder = *builders_[next_ / 2];
    if (next_ % 2 == 0) {
      builder.PrepareGeometry();
      ++next_;
    } else if (builder.PrepareCollider()) {
      ++next_;
    }
  }
  if (next_ >= 2 * builders_.size()) {
    prepared_.push_back(level_);
    Clear();
  }
  return true;
}

void LevelPreparation::Clear() {
  level_ = nullptr;
  builders_.clear();
  next_ = 0;
}

}  // namespace rs
