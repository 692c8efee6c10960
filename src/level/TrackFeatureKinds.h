#pragma once
#include "level/NotationReader.h"
#include "level/TrackLayout.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace rs {

/// How the notation smooths its curves: each curve carries a curve smoother whose shadow ball runs
/// the arc's centre line, with a boundary volume a little inside each end. At the exit the body is
/// put back on the centre line and sent along it, so the ball leaves the arc where the player saw it.
struct TrackCurveSmoothing {
  bool enabled = true;
  /// Height of the shadow ball's arc above the track's centre line (the body's radius).
  float playerPositionHeight = 0.45f;
  float offCenterAdjustment = 0.04f;
  /// Curves shorter than this (along the centre line) carry a smoother that is switched off: its
  /// two boundaries would lie closer together than the ball passes in the smoother's 0.1 s.
  float shortestArc = 3.0f;
  /// How far inside each end of the curve its boundary lies, so that the end of one curve and the
  /// start of the next are touched at different moments.
  float boundaryInset = 0.5f;
  /// At the exit boundary, a position corrector and a course corrector put the body back on the
  /// centre line, heading along it.
  bool recentreAtExit = true;
};

/// Designer values the compact notation fills in: templates of the features, materials, sizes.
/// Read from content/tracks/kit.json.
struct TrackKit {
  float trackWidth = 5.0f;
  float thickness = 0.5f;
  float railWidth = 0.3f;
  float railHeight = 0.6f;
  /// How far sideways the steered ball reaches from the centre line, and how close to it a
  /// feature must lie to be touched (for the reachability check).
  float steeringReach = 1.0f;
  float touchRadius = 0.9f;
  std::string barrierMaterial = "special_orange";
  std::string endTemplate = "templates/tracks/end_platform.json";
  /// Length of the hole a gap cuts (its template spans it once it is bridged).
  float gapLength = 1.0f;
  /// Feature type -> template file, for features made from a template; "{n}" in the name stands
  /// for the feature's size (a step's height, a barrier's or gap's item count).
  nlohmann::json templates = nlohmann::json::object();
  TrackCurveSmoothing curveSmoothing;
};

/// What a feature does to the driving surface at its place: a hole of `cut` units, then the
/// surface continues `rise` units higher.
struct TrackSurfaceEffect {
  float cut = 0.0f;
  float rise = 0.0f;
};

/// Where an expanding feature writes its scene objects.
struct TrackFeatureOutput {
  const TrackKit& kit;
  std::string trackPath;          // "/Level03/track"
  std::string surfacePath;        // the surface collider under the feature: "/Level03/surface/run2"
  std::string name;               // a name unique in the level: "p07_pickup_1"
  nlohmann::json& trackChildren;  // direct children of the track parent (pickups must be there)
  nlohmann::json& partNode;       // the part's own node (part-wide features add components to it)
  const TrackPartLayout& part;
};

/// One kind of feature of the compact notation. Adding a kind is one entry of the table in
/// TrackFeatureKinds.cpp: its fields, its effect on the surface and the objects it makes.
struct TrackFeatureKind {
  std::string name;
  /// The fields it has besides type, at and lane (null-terminated list for the unknown-field check).
  std::vector<const char*> fields;
  /// Must lie within the steering reach to count as reachable (pickups, coins).
  bool mustBeReachable = false;
  /// The component this kind needs in the build; an empty name when it needs none.
  std::string component;
  /// Reads and checks the kind's own fields; may set `feature.length`.
  std::function<bool(NotationReader&, TrackFeatureLayout&)> read;
  std::function<TrackSurfaceEffect(const TrackFeatureLayout&)> effect;
  std::function<void(const TrackFeatureLayout&, TrackFeatureOutput&)> emit;
};

/// The kinds in the table, by name; nullptr for an unknown name.
const TrackFeatureKind* FindTrackFeatureKind(const std::string& name);
/// The kind of a feature type that is no built-in kind but names a template in the kit.
const TrackFeatureKind& TemplateFeatureKind();
/// "barrier, chest, coins, ..." for messages.
std::string TrackFeatureKindList();

}  // namespace rs
