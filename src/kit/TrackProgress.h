#pragma once
#include "level/TrackLayout.h"

#include <vector>

namespace rs {

/// Where a point lies relative to a laid-out track: how far along the centre line (world units
/// from the first part's start) and how far to the right of it.
struct TrackPlace {
  float along = 0.0f;
  float lateral = 0.0f;
  /// Height of the surface's centre line there.
  float surfaceY = 0.0f;
  /// Horizontal distance to the nearest sample of the centre line.
  float distance = 0.0f;
  int part = 0;
};

/// The centre line of a track sampled every quarter unit, for placing the ball and the features
/// on it. Built once per level; Locate() allocates nothing.
class TrackProgress {
 public:
  explicit TrackProgress(const TrackLayout& layout);

  /// The nearest place on the centre line to `p`. `hint` (the last result's `along`, or a
  /// negative number for none) keeps the search near where the ball was, so a track that passes
  /// under itself is not mistaken.
  TrackPlace Locate(const Vec3& p, float hint = -1.0f) const;
  float Length() const { return length_; }
  bool Empty() const { return samples_.empty(); }

 private:
  struct Sample {
    Vec3 position;
    Vec3 right;
    float along;
    int part;
  };
  std::vector<Sample> samples_;
  float length_ = 0.0f;
};

}  // namespace rs
