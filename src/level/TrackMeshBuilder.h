#pragma once
#include "level/TrackPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

#include <vector>

namespace rs {

/// One piece of a swept track surface, as level data gives it (see TrackPieceShape).
struct TrackPieceRecord {
  static constexpr const char* kRecordName = "TrackPieceRecord";
  static void Describe(Fields<TrackPieceRecord>& f);

  float length = 10.0f;
  float turnDegrees = 0.0f;
  float startGrade = 0.0f;
  float grade = 0.0f;
  float gradeTransition = 4.0f;

  TrackPieceShape Shape() const { return {length, turnDegrees, startGrade, grade, gradeTransition}; }
};

/// Which solids of the track a builder sweeps.
enum class TrackSweepSection { Platform, RailLeft, RailRight, Surface };
template <>
struct EnumNames<TrackSweepSection> {
  static constexpr const char* kName = "TrackSweepSection";
  static constexpr std::pair<const char*, TrackSweepSection> values[] = {{"Platform", TrackSweepSection::Platform},
                                                                         {"RailLeft", TrackSweepSection::RailLeft},
                                                                         {"RailRight", TrackSweepSection::RailRight},
                                                                         {"Surface", TrackSweepSection::Surface}};
};

/// Sweeps the driving surface and its rails along `pieces`, starting at its object's origin
/// heading along its forward, and gives the result to the MeshRenderer and the MeshCollider on the
/// same object (either may be absent). `Surface` sweeps the platform and both rails into one solid:
/// the collider of a run of pieces is one mesh, so the ball crosses piece joins without meeting an
/// edge. The geometry is made once per distinct shape and shared.
class TrackMeshBuilder : public Component {
  RS_COMPONENT(TrackMeshBuilder)

 public:
  static void Describe(Fields<TrackMeshBuilder>& f);

  std::vector<TrackPieceRecord> pieces;
  TrackSweepSection section = TrackSweepSection::Surface;
  float width = 5.0f;
  float thickness = 0.5f;
  float railWidth = 0.3f;
  float railHeight = 0.6f;

  void OnCreate() override;

  /// The work of OnCreate that lasts, done ahead on a template's builder (in idle frames before a
  /// load): the swept geometry, then its collider's physics structure in parts (when the object
  /// has a MeshCollider; true once whole). Each is made once per distinct shape; a call that finds
  /// it made costs little.
  void PrepareGeometry() const;
  bool PrepareCollider() const;
};

}  // namespace rs
