#pragma once
#include "platform/core/Math.h"

namespace rs {

/// Where the centre line of the driving surface is at one point: position on the surface, heading
/// (degrees about up from +Z towards +X) and grade (rise per horizontal unit, negative downhill).
struct TrackPose {
  Vec3 position{0.0f};
  float heading = 0.0f;
  float grade = 0.0f;

  Vec3 Forward() const;
  /// Horizontal, to the right of the direction of travel.
  Vec3 Right() const;
  /// Horizontal rotation of the heading (the surface's pitch is not in it).
  Quat Rotation() const;
};

/// The shape of one piece of driving surface, from its start pose: a horizontal length along the
/// centre line, a constant turn over it (positive turns right), and a grade that eases from the
/// grade it starts with to its own over `gradeTransition` units, so that slopes meet without a kink.
struct TrackPieceShape {
  float length = 10.0f;
  float turnDegrees = 0.0f;
  float startGrade = 0.0f;
  float grade = 0.0f;
  float gradeTransition = 4.0f;

  /// The pose `s` horizontal units along the piece (clamped to 0..length) from `start`; `start`'s
  /// own grade is ignored (startGrade is the one that counts).
  TrackPose PoseAt(const TrackPose& start, float s) const;
  /// The radius of the turn's centre line (0 for a straight piece).
  float Radius() const;
  /// Centre of the turn, for curved pieces (start's position for straight ones).
  Vec3 TurnCentre(const TrackPose& start) const;
  /// Surface height gained over the first `s` units (negative downhill).
  float RiseAt(float s) const;
};

}  // namespace rs
