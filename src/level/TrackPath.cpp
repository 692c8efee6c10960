/*
 * Turns a piece's shape into poses along its centre line. Heading and plan position come from a
 * straight line or a circular arc, height from the integral of the grade. Lengths are horizontal,
 * so a slope does not change the plan. Nothing is stored between calls: PoseAt at the full length
 * gives the start for the next piece.
 */
#include "level/TrackPath.h"

#include <algorithm>
#include <cmath>

namespace rs {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec3 ForwardOf(float headingDegrees) {
  const float a = headingDegrees * kDegToRad;
  return Vec3{std::sin(a), 0.0f, std::cos(a)};
}

Vec3 RightOf(float headingDegrees) {
  const float a = headingDegrees * kDegToRad;
  return Vec3{std::cos(a), 0.0f, -std::sin(a)};
}
}  // namespace

Vec3 TrackPose::Forward() const { return ForwardOf(heading); }
Vec3 TrackPose::Right() const { return RightOf(heading); }
Quat TrackPose::Rotation() const { return math::AngleAxis(heading, math::kUp); }

float TrackPieceShape::Radius() const {
  if (turnDegrees == 0.0f) return 0.0f;
  return length / (std::fabs(turnDegrees) * kDegToRad);
}

Vec3 TrackPieceShape::TurnCentre(const TrackPose& start) const {
  if (turnDegrees == 0.0f) return start.position;
  // The sign of the turn carries over: a left turn gives a negative radius, which puts the centre
  // on the left.
  const float signedRadius = length / (turnDegrees * kDegToRad);
  return start.position + RightOf(start.heading) * signedRadius;
}

float TrackPieceShape::RiseAt(float s) const {
  // The grade eases in with a smoothstep over the transition; its integral is t^3 - t^4 / 2.
  const float t0 = std::min(std::max(gradeTransition, 0.0f), length);
  const float delta = grade - startGrade;
  if (t0 <= 0.0f) return grade * s;
  if (s <= t0) {
    const float u = s / t0;
    // With length 10, grades 0 to 0.1 and transition 4, the rise is 0.2 at s = 4 and 0.8 at s =
    // 10.
    return startGrade * s + delta * t0 * (u * u * u - 0.5f * u * u * u * u);
  }
  return startGrade * s + delta * (0.5f * t0 + (s - t0));
}

TrackPose TrackPieceShape::PoseAt(const TrackPose& start, float s) const {
  s = std::clamp(s, 0.0f, length);
  TrackPose pose;
  Vec3 plan;
  if (turnDegrees == 0.0f) {
    pose.heading = start.heading;
    plan = start.position + ForwardOf(start.heading) * s;
  } else {
    const float signedRadius = length / (turnDegrees * kDegToRad);
    // The test avoids dividing zero by zero on a piece without length.
    pose.heading = start.heading + turnDegrees * (length > 0.0f ? s / length : 0.0f);
    const Vec3 centre = start.position + RightOf(start.heading) * signedRadius;
    plan = centre - RightOf(pose.heading) * signedRadius;
  }
  const float t0 = std::min(std::max(gradeTransition, 0.0f), length);
  if (t0 > 0.0f && s < t0) {
    const float u = s / t0;
    pose.grade = startGrade + (grade - startGrade) * (u * u * (3.0f - 2.0f * u));
  } else {
    pose.grade = grade;
  }
  pose.position = Vec3{plan.x, start.position.y + RiseAt(s), plan.z};
  return pose;
}

}  // namespace rs
