#include "kit/TrackProgress.h"

#include <cmath>

namespace rs {

namespace {
constexpr float kSpacing = 0.25f;
// A ball moves less than this between two looks, even at the fastest speed of a pad.
constexpr float kHintWindow = 30.0f;
}  // namespace

TrackProgress::TrackProgress(const TrackLayout& layout) {
  float along = 0.0f;
  for (size_t i = 0; i < layout.parts.size(); ++i) {
    const TrackPartLayout& part = layout.parts[i];
    if (part.spans.empty()) {
      // A piece brings its own surface: a straight level line through it is near enough.
      const TrackPieceShape line{part.length, 0.0f, 0.0f, 0.0f, 0.0f};
      for (float s = 0.0f; s < part.length; s += kSpacing) {
        const TrackPose pose = line.PoseAt(part.start, s);
        samples_.push_back({pose.position, pose.Right(), along + s, static_cast<int>(i)});
      }
    }
    for (const TrackSpan& span : part.spans) {
      for (float s = 0.0f; s < span.shape.length; s += kSpacing) {
        const TrackPose pose = span.shape.PoseAt(span.start, s);
        samples_.push_back({pose.position, pose.Right(), along + span.at + s, static_cast<int>(i)});
      }
    }
    along += part.length;
  }
  const TrackPose& end = layout.end;
  samples_.push_back({end.position, end.Right(), along, static_cast<int>(layout.parts.size()) - 1});
  length_ = along;
}

TrackPlace TrackProgress::Locate(const Vec3& p, float hint) const {
  TrackPlace best;
  float bestScore = 1e30f;
  for (const Sample& s : samples_) {
    if (hint >= 0.0f && std::fabs(s.along - hint) > kHintWindow) continue;
    const float d = glm::length(Vec2{p.x - s.position.x, p.z - s.position.z});
    // Height breaks ties where the track passes over itself.
    const float score = d + 0.25f * std::fabs(p.y - s.position.y);
    if (score < bestScore) {
      bestScore = score;
      best.along = s.along;
      best.lateral = glm::dot(p - s.position, s.right);
      best.surfaceY = s.position.y;
      best.distance = d;
      best.part = s.part;
    }
  }
  return best;
}

}  // namespace rs
