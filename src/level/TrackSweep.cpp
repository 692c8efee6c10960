#include "level/TrackSweep.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {
// Half a unit between samples keeps a 10-unit-radius curve within a few millimetres of its arc.
constexpr float kSampleSpacing = 0.5f;

struct Ring {
  Vec3 corner[4];  // bottom-left, top-left, top-right, bottom-right
};

Ring RingAt(const TrackPose& pose, const TrackCrossSection& s) {
  const Vec3 right = pose.Right();
  const Vec3 up = math::kUp;
  const Vec3 c = pose.position;
  return Ring{{c + right * s.left + up * s.bottom, c + right * s.left + up * s.top, c + right * s.right + up * s.top,
               c + right * s.right + up * s.bottom}};
}
}  // namespace

std::vector<float> TrackSweep::Samples(const TrackPieceShape& piece) {
  // A ball rolling fast over many triangle edges picks up a sideways push at each; a straight
  // stretch of even grade is flat, so it is one long face and the ball crosses no edge on it.
  std::vector<float> out;
  const bool curved = piece.turnDegrees != 0.0f;
  const float eased = curved ? piece.length : std::min(piece.length, std::max(0.0f, piece.gradeTransition));
  const int count = std::max(2, static_cast<int>(std::ceil(eased / kSampleSpacing)) + 1);
  for (int i = 0; i < count; ++i) out.push_back(eased * static_cast<float>(i) / static_cast<float>(count - 1));
  if (eased <= 0.0f) out.resize(1);
  if (eased < piece.length) out.push_back(piece.length);
  return out;
}

void TrackSweep::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
  // a-b-c-d go round the face; the winding is chosen so that the front faces `outward`.
  const auto base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c, d});
  const Vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, outward) >= 0.0f) {
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  } else {
    indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
}

void TrackSweep::Add(const std::vector<TrackPieceShape>& pieces, const TrackCrossSection& section) {
  Add(pieces, {section});
}

void TrackSweep::Add(const std::vector<TrackPieceShape>& pieces, std::initializer_list<TrackCrossSection> sections) {
  std::vector<TrackPose> poses;
  TrackPose start;
  for (const TrackPieceShape& piece : pieces) {
    // The first sample of a later piece is the last of the one before: skip it so seams coincide.
    for (float s : Samples(piece)) {
      if (!poses.empty() && s == 0.0f) continue;
      poses.push_back(piece.PoseAt(start, s));
    }
    start = piece.PoseAt(start, piece.length);
  }
  if (poses.size() < 2) return;
  // Four quads between two rings and the two ends, four corners and six indices a quad.
  const size_t quads = sections.size() * (4 * (poses.size() - 1) + 2);
  vertices_.reserve(vertices_.size() + 4 * quads);
  indices_.reserve(indices_.size() + 6 * quads);
  for (const TrackCrossSection& section : sections) AddSolid(poses, section);
}

void TrackSweep::AddSolid(const std::vector<TrackPose>& poses, const TrackCrossSection& section) {
  std::vector<Ring> rings;
  rings.reserve(poses.size());
  for (const TrackPose& pose : poses) rings.push_back(RingAt(pose, section));
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    const Ring& r0 = rings[i];
    const Ring& r1 = rings[i + 1];
    const Vec3 right = poses[i].Right();
    if (i % 2 == 0) {
      Quad(r0.corner[1], r1.corner[1], r1.corner[2], r0.corner[2], math::kUp);    // top
    } else {
      Quad(r1.corner[1], r1.corner[2], r0.corner[2], r0.corner[1], math::kUp);    // top, other diagonal
    }
    Quad(r0.corner[0], r0.corner[3], r1.corner[3], r1.corner[0], -math::kUp);   // bottom
    Quad(r0.corner[0], r1.corner[0], r1.corner[1], r0.corner[1], -right);       // left side
    Quad(r0.corner[3], r0.corner[2], r1.corner[2], r1.corner[3], right);        // right side
  }
  const Vec3 back = -poses.front().Forward();
  const Vec3 front = poses.back().Forward();
  const Ring& first = rings.front();
  const Ring& last = rings.back();
  Quad(first.corner[0], first.corner[1], first.corner[2], first.corner[3], back);
  Quad(last.corner[0], last.corner[1], last.corner[2], last.corner[3], front);
}

void TrackSweep::ToMesh(Mesh& out) const {
  out.vertices.clear();
  out.indices.clear();
  out.vertices.reserve(indices_.size());
  out.indices.reserve(indices_.size());
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vec3& a = vertices_[indices_[i]];
    const Vec3& b = vertices_[indices_[i + 1]];
    const Vec3& c = vertices_[indices_[i + 2]];
    const Vec3 n = math::Normalize(glm::cross(b - a, c - a));
    for (const Vec3* p : {&a, &b, &c}) {
      out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
      out.vertices.push_back(MeshVertex{*p, n, Vec2{p->x * 0.25f, p->z * 0.25f}});
    }
  }
  out.closed = true;
  out.RecalculateBounds();
}

}  // namespace rs
