#pragma once
#include "level/TrackPath.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rs {

struct TrackFeatureKind;

/// A stretch of one part's driving surface between cuts (steps, gaps): its start pose and shape.
/// Consecutive spans with the same `run` are swept into one collider.
struct TrackSpan {
  TrackPose start;
  TrackPieceShape shape;
  int run = 0;
  /// Where the span begins along its part.
  float at = 0.0f;
};

/// One part of a compact track, expanded: where it lies and what is on it.
struct TrackPartLayout {
  std::string kind;  // "straight", "curve"
  std::string role;  // colour role: "platform" or "special"
  TrackPose start;
  TrackPose end;
  float length = 0.0f;
  float turnDegrees = 0.0f;
  float grade = 0.0f;
  float width = 5.0f;
  /// A curve's shadow ball may be switched off for it ("smoothing": false).
  bool smoothing = true;
  std::vector<TrackSpan> spans;
  /// A "piece" part is a template (a movable bridge, a special stretch) placed in the line:
  /// its file, the distance from the part's start to the template's origin, its extra turn and
  /// the fields it overrides. It brings its own surface and colliders. The track after it
  /// continues `pieceRise` higher (an elevator) or lower.
  std::string pieceTemplate;
  float pieceOrigin = 0.0f;
  float pieceHeading = 0.0f;
  float pieceRise = 0.0f;
  nlohmann::json pieceOverrides;
};

/// A feature placed on a part, with the world pose it gets and the entry it came from.
struct TrackFeatureLayout {
  std::string type;
  const TrackFeatureKind* kind = nullptr;
  int part = 0;
  int index = 0;  // in the part's "features"
  int run = 0;    // the surface collider under it
  float at = 0.0f;
  float lane = 0.0f;
  float length = 0.0f;  // along the track, for features that cover a stretch
  TrackPose pose;       // on the surface at `at`, on the centre line
  Vec3 position{0.0f};  // pose moved sideways by `lane`
  nlohmann::json entry;
};

/// A level's compact track after expansion: the parts end to end, the features, the ball's drop
/// and the end platform's place. Tools read it for checks and figures; the loader turns it into
/// scene objects.
struct TrackLayout {
  std::string file;
  std::string rootName;
  std::vector<TrackPartLayout> parts;
  std::vector<TrackFeatureLayout> features;
  TrackPose drop;
  TrackPose end;
  float length = 0.0f;  // along the centre line, end platform excluded
  float lowestSurface = 0.0f;
  float highestSurface = 0.0f;
  int runs = 0;

  int CountOf(const std::string& type) const;
};

}  // namespace rs
