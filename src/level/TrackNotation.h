#pragma once
#include "level/TrackFeatureKinds.h"
#include "level/TrackLayout.h"

#include <nlohmann/json.hpp>

#include <string>

namespace rs {

class ContentLibrary;

/// The compact track notation of level files. A level file is an ordinary template file whose
/// root carries the LevelController, plus a "track": a list of parts placed end to end, each with
/// its features by position along the part and lane:
///
///   {"object": {"name": "Level03", "components": [{"type": "LevelController", ...}]},
///    "start": {"position": [0, 6, 0], "heading": 0},
///    "track": [
///      {"kind": "straight", "length": 24, "slope": -0.04,
///       "features": [{"type": "pickup", "at": 8, "lane": 1, "item": "BallRed"}]},
///      {"kind": "curve", "angle": -90, "radius": 14, "role": "special"},
///      {"kind": "straight", "length": 8}]}
///
/// Expansion adds the ball's drop point, the track parts with their renderers, one collider per
/// uncut run of surface (so the ball meets no edge where parts join), the features and the end
/// platform after the last part. Faults name the file, the part and the field:
///   content/levels/level_03.json: track[7]: features[2].lane: expected a number from -2.5 to 2.5, got "x"
class TrackNotation {
 public:
  /// The kit of a content folder (tracks/kit.json), read once per folder; nullptr and `error`
  /// when it is missing or faulty.
  static const TrackKit* KitOf(const ContentLibrary& library, std::string& error);
  /// Reads a level file of the content folder and lays its compact track out (tools: checks,
  /// figures, the bot). False and `error` when it cannot be read or has no compact track.
  static bool ParseFile(const ContentLibrary& library, const std::string& relativePath, TrackLayout& layout,
                        std::string& error);
  /// The file has a compact track.
  static bool Has(const nlohmann::json& doc);
  /// Reads the kit of designer values (content/tracks/kit.json).
  static bool ReadKit(const std::string& path, const std::string& displayName, TrackKit& kit, std::string& error);
  /// Lays the track of `doc` out: parts, spans, features, drop point and end.
  static bool Parse(const TrackKit& kit, const std::string& file, const nlohmann::json& doc, TrackLayout& layout,
                    std::string& error);
  /// The name the expansion gives a feature's object under the track ("p07_pickup2": part 7,
  /// entry 2 of its features).
  static std::string FeatureName(const TrackFeatureLayout& feature);
  /// Parse, then writes the scene objects into doc["object"] and removes the notation's keys.
  static bool Expand(const TrackKit& kit, const std::string& file, nlohmann::json& doc, std::string& error);
};

}  // namespace rs
