// Turns a laid-out compact track into the scene objects of the level template.

#include "level/TrackNotation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace rs {

namespace {

using Json = nlohmann::json;

Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
// Nodes placed through this carry yaw only, so slope never shows up as a node rotation here; it
// travels in the grades of the piece records and in node heights.
Json Heading(float degrees) { return Json::array({0.0f, degrees, 0.0f}); }

// The format must hold exactly one %zu, matching the size_t argument; 7 through "p%02zu" gives
// "p07". Text beyond 47 characters is cut, so only short fixed formats belong here.
std::string Numbered(const char* format, size_t a) {
  char text[48];
  std::snprintf(text, sizeof text, format, a);
  return text;
}

// A pose in the frame of a part that starts at `frame`.
Json LocalNode(const std::string& name, const TrackPose& frame, const Vec3& world, float worldHeading) {
  // Undoes the part's own yaw on the world offset, since the node becomes a child of a node that
  // already has that position and heading. A world heading of 60 in a part heading 90 becomes a
  // local yaw of -30, and a point at the part's start becomes zero.
  const Vec3 local = math::AngleAxis(-frame.heading, math::kUp) * (world - frame.position);
  return Json{{"name", name}, {"position", Vec(local)}, {"rotation", Heading(worldHeading - frame.heading)}};
}

// Visible meshes and the collider both take their shape from this record, which keeps what is seen
// and what is touched on the same surface.
Json PieceRecord(const TrackPieceShape& s) {
  return Json{{"length", s.length},
              {"turnDegrees", s.turnDegrees},
              {"startGrade", s.startGrade},
              {"grade", s.grade},
              {"gradeTransition", s.gradeTransition}};
}

// Only the width comes from the part; thickness and rail sizes are the kit's. The pieces may be
// empty, as SurfaceNode passes them and appends its own afterwards.
Json Builder(const TrackKit& kit, const TrackPartLayout& part, const char* section, Json pieces) {
  return Json{{"type", "TrackMeshBuilder"}, {"pieces", std::move(pieces)}, {"section", section},
              {"width", part.width},        {"thickness", kit.thickness}, {"railWidth", kit.railWidth},
              {"railHeight", kit.railHeight}};
}

Json PieceNode(const TrackPartLayout& part, const std::string& name) {
  Json node = Json{{"instance", part.pieceTemplate},
                   {"name", name},
                   {"comment", part.kind},
                   {"position", Vec(part.start.position + part.start.Forward() * part.pieceOrigin)},
                   {"rotation", Heading(part.start.heading + part.pieceHeading)}};
  // A null or empty value leaves the key out altogether.
  if (part.pieceOverrides.is_object() && !part.pieceOverrides.empty()) node["overrides"] = part.pieceOverrides;
  return node;
}

// The centre line of a part `s` units along it, on the surface (raised by any step before it).
TrackPose PartPoseAt(const TrackPartLayout& part, float s) {
  if (part.spans.empty()) {
    // A hole over the whole part: the pose is where the surface would be.
    const TrackPieceShape shape{part.length, part.turnDegrees, part.start.grade, part.grade, 0.0f};
    return shape.PoseAt(part.start, s);
  }
  const TrackSpan* in = &part.spans.front();
  // Keeps the last span that starts at or before s, so the spans must be in ascending order. With
  // spans at 0, 10 and 16, s = 12 picks the second and asks for its pose 2 units in. Inside a hole
  // the span before it is used, with a distance beyond that span's length; before the first span
  // the distance is negative.
  for (const TrackSpan& span : part.spans) {
    if (span.at <= s) in = &span;
  }
  return in->shape.PoseAt(in->start, s - in->at);
}

// A thin volume across the track, `s` units along the part, turned with it.
Json CrossVolume(const TrackKit& kit, const TrackPartLayout& part, const char* name, float s) {
  const TrackPose at = PartPoseAt(part, s);
  Json node = LocalNode(name, part.start, at.position, at.heading);
  // The collider goes in first and callers append their controller after it. The box is centred 1
  // above the surface and is 3 high, so it reaches from 0.5 below to 2.5 above, and its width
  // covers both rails.
  node["components"] = Json::array({Json{{"type", "BoxCollider"},
                                         {"isTrigger", true},
                                         {"center", Json::array({0.0f, 1.0f, 0.0f})},
                                         {"size", Json::array({part.width + 2.0f * kit.railWidth, 3.0f, 0.2f})}}});
  return node;
}

// At a curve's exit, `exit` units along it: a position corrector and a course corrector that put
// the body back on the centre line, where the shadow ball has been running, heading along the end.
void AddExitCorrectors(const TrackKit& kit, const TrackPartLayout& part, const std::string& path, float exit,
                       Json& children) {
  // The body touches the volume about its radius before the volume's middle: it is put back
  // there, so it moves across the track but hardly along it.
  Json centre = CrossVolume(kit, part, "exitCentre", exit);
  // The target is named by path, so the child created below must keep the name "centre". Only the
  // x and z corrections are switched on.
  centre["components"].push_back(Json{{"type", "PositionCorrectionController"},
                                      {"correctedPosition", path + "/exitCentre/centre"},
                                      {"correctX", true},
                                      {"correctZ", true}});
  const float lead = kit.curveSmoothing.playerPositionHeight;
  centre["children"] = Json::array({Json{{"name", "centre"}, {"position", Json::array({0.0f, 0.0f, -lead})}}});
  children.push_back(std::move(centre));
  // The body leaves along the curve's end, down or up its grade.
  const TrackPose at = PartPoseAt(part, exit);
  // Turns a grade, rise over run, into degrees with the sign flipped: a descent of -0.04 gives a
  // pitch of about +2.3.
  const float pitch = -std::atan(at.grade) * 180.0f / 3.14159265f;
  // The turn still left between the exit volume and the part's end, relative to the volume's own
  // heading: 81 at the exit and 90 at the end leave 9.
  const float yaw = part.end.heading - at.heading;
  Json course = CrossVolume(kit, part, "exitCourse", exit);
  course["components"].push_back(Json{{"type", "DirectionCorrectionController"},
                                      {"direction", path + "/exitCourse/direction"},
                                      {"rotationAxis", path + "/exitCourse/axis"},
                                      {"speedAdjustMode", "None"}});
  // The axis node is a quarter turn from the direction and has no pitch, so it stays level even
  // where the curve climbs or falls.
  course["children"] = Json::array({Json{{"name", "direction"}, {"rotation", Json::array({pitch, yaw, 0.0f})}},
                                    Json{{"name", "axis"}, {"rotation", Json::array({0.0f, yaw + 90.0f, 0.0f})}}});
  children.push_back(std::move(course));
}

// A curve's smoother and its two boundaries, a little inside each end (so that the end of one
// curve and the start of the next are touched at different moments).
void AddCurveSmoother(const TrackKit& kit, const TrackPartLayout& part, const std::string& path, Json& components,
                      Json& children) {
  const TrackCurveSmoothing& c = kit.curveSmoothing;
  // When this is false the smoother and both boundaries are still written, with enableSmoothing
  // off; only the exit correctors are left out.
  const bool on = c.enabled && part.smoothing && part.length >= c.shortestArc;
  components.push_back(Json{{"type", "CurveSmootherController"},
                            {"enableSmoothing", on},
                            {"playerPositionHeight", c.playerPositionHeight},
                            {"offCenterAdjustment", c.offCenterAdjustment}});
  // The cap of a quarter of the length keeps the start boundary ahead of the end one on short
  // curves. At length 4 with an inset of 1.5, the boundaries sit at 1 and 3 instead of 1.5 and
  // 2.5.
  const float inset = std::min(c.boundaryInset, part.length * 0.25f);
  const float exit = part.length - inset;
  for (const auto& [name, s] : {std::pair{"curveStart", inset}, std::pair{"curveEnd", exit}}) {
    Json boundary = CrossVolume(kit, part, name, s);
    boundary["components"].push_back(Json{{"type", "CurveBoundaryTriggerController"}, {"parentCurveSmoother", path}});
    children.push_back(std::move(boundary));
  }
  if (on && c.recentreAtExit) AddExitCorrectors(kit, part, path, exit, children);
}

// The path must be the full scene path of the node called name, because the controllers refer to
// children by strings built on it. A "piece" part returns early and gets none of the generated
// meshes, points or controllers.
Json PartNode(const TrackKit& kit, const TrackPartLayout& part, const std::string& name, const std::string& path) {
  if (part.kind == "piece") return PieceNode(part, name);
  Json node = Json{{"name", name}, {"comment", part.kind}, {"position", Vec(part.start.position)},
                   {"rotation", Heading(part.start.heading)}};
  Json children = Json::array();
  // These two lists hold paths for the controller, while the nodes themselves go into children. A
  // part that is one whole hole leaves both empty but still gets its end points and controller.
  Json platforms = Json::array();
  Json rails = Json::array();
  for (size_t j = 0; j < part.spans.size(); ++j) {
    const TrackSpan& span = part.spans[j];
    const Json pieces = Json::array({PieceRecord(span.shape)});
    struct Piece {
      std::string name;
      const char* section;
      Json* group;
    };
    const Piece made[] = {{Numbered("platform%zu", j), "Platform", &platforms},
                          {Numbered("railLeft%zu", j), "RailLeft", &rails},
                          {Numbered("railRight%zu", j), "RailRight", &rails}};
    for (const Piece& p : made) {
      Json child = LocalNode(p.name, part.start, span.start.position, span.start.heading);
      child["components"] = Json::array({Json{{"type", "MeshRenderer"}, {"material", "track_mint_platform"}},
                                         Builder(kit, part, p.section, pieces)});
      children.push_back(std::move(child));
      p.group->push_back(path + "/" + p.name);
    }
  }
  children.push_back(LocalNode("startingPoint", part.start, part.start.position, part.start.heading));
  children.push_back(LocalNode("endingpoint", part.start, part.end.position, part.end.heading));
  // The platform paths go into exactly one of two lists: specialMeshes for the role "special",
  // mainPlatformMeshes otherwise. Rails are listed the same way for both.
  Json controller = Json{{"type", "TrackPartController"},
                         {"mainPlatformMeshes", part.role == "special" ? Json::array() : platforms},
                         {"railMeshes", rails},
                         {"specialMeshes", part.role == "special" ? platforms : Json::array()},
                         {"startingPoint", path + "/startingPoint"},
                         {"endingpoint", path + "/endingpoint"},
                         {"disableHideRailMaterial", true}};
  if (part.turnDegrees != 0.0f) {
    // Grades are left at zero, as only the length and turn are wanted for the centre. Straight
    // parts have no such point and skip this block.
    const TrackPieceShape shape{part.length, part.turnDegrees, 0.0f, 0.0f, 0.0f};
    children.push_back(LocalNode("archCenterPoint", part.start, shape.TurnCentre(part.start), part.start.heading));
    controller["archCenterPoint"] = path + "/archCenterPoint";
  }
  node["components"] = Json::array({controller});
  // Must come before children is moved into the node, since it appends the boundary volumes there.
  if (part.kind == "curve") AddCurveSmoother(kit, part, path, node["components"], children);
  node["children"] = std::move(children);
  return node;
}

// One collider for each uncut run of surface: pieces of consecutive parts in one mesh.
Json SurfaceNode(const TrackKit& kit, const TrackLayout& layout) {
  Json runs = Json::array();
  int current = -1;
  Json* node = nullptr;
  for (const TrackPartLayout& part : layout.parts) {
    for (const TrackSpan& span : part.spans) {
      // A new node starts whenever the run number changes, so spans of one run must follow each
      // other. Runs 0, 0, 1 give run0 with two pieces and run1 with one. The node sits at its
      // first span's start and takes its width from that span's part.
      if (span.run != current) {
        current = span.run;
        runs.push_back(Json{{"name", Numbered("run%zu", static_cast<size_t>(current))},
                            {"position", Vec(span.start.position)},
                            {"rotation", Heading(span.start.heading)},
                            {"components", Json::array({Json{{"type", "MeshCollider"}},
                                                        Builder(kit, part, "Surface", Json::array())})}});
        // Taken again after every push_back, which may move the array's elements. Pieces are then
        // appended to component 1, the builder, so the collider has to stay at index 0.
        node = &runs.back();
      }
      (*node)["components"][1]["pieces"].push_back(PieceRecord(span.shape));
    }
  }
  return Json{{"name", "surface"}, {"children", std::move(runs)}};
}

}  // namespace

std::string TrackNotation::FeatureName(const TrackFeatureLayout& feature) {
  // The type is appended outside the fixed buffer, so a long type name is not cut.
  return Numbered("p%02zu_", static_cast<size_t>(feature.part)) + feature.type + std::to_string(feature.index);
}

bool TrackNotation::Expand(const TrackKit& kit, const std::string& file, Json& doc, std::string& error) {
  TrackLayout layout;
  if (!Parse(kit, file, doc, layout, error)) return false;
  Json& root = doc["object"];
  const std::string rootPath = "/" + layout.rootName;
  const std::string trackPath = rootPath + "/track";
  Json* controller = nullptr;
  if (root.contains("components") && root["components"].is_array()) {
    // If several components match, the last one is used.
    for (Json& c : root["components"]) {
      if (c.is_object() && c.value("type", "") == "LevelController") controller = &c;
    }
  }
  if (controller == nullptr) {
    error = file + ": " + rootPath + ": a level with a compact track needs a LevelController on its root";
    return false;
  }
  (*controller)["ballDropPosition"] = rootPath + "/drop";
  (*controller)["trackParts"] = trackPath;

  Json trackChildren = Json::array();
  std::vector<Json> partNodes;
  for (size_t i = 0; i < layout.parts.size(); ++i) {
    // The name and the last step of the path are built from the same expression and must stay
    // equal, or the part's references to its own children would miss.
    partNodes.push_back(PartNode(kit, layout.parts[i], Numbered("p%02zu", i) + "_" + layout.parts[i].kind,
                                 trackPath + "/" + Numbered("p%02zu", i) + "_" + layout.parts[i].kind));
  }
  std::vector<Json> featureNodes;
  Json featureChildren = Json::array();
  for (size_t k = 0; k < layout.features.size(); ++k) {
    const TrackFeatureLayout& f = layout.features[k];
    // The run path has to match the names SurfaceNode gives, although those nodes are only added
    // to the document further down.
    TrackFeatureOutput out{kit, trackPath, rootPath + "/surface/" + Numbered("run%zu", static_cast<size_t>(f.run)),
                           FeatureName(f),
                           featureChildren, partNodes[static_cast<size_t>(f.part)],
                           layout.parts[static_cast<size_t>(f.part)]};
    // A feature kind can add nodes of its own or change the node of its part, so the part nodes
    // are moved into the track only after this loop.
    f.kind->emit(f, out);
  }
  for (Json& p : partNodes) trackChildren.push_back(std::move(p));
  for (Json& f : featureChildren) trackChildren.push_back(std::move(f));
  trackChildren.push_back(Json{{"instance", kit.endTemplate},
                               {"name", "end"},
                               {"position", Vec(layout.end.position)},
                               {"rotation", Heading(layout.end.heading)}});

  // Children already in the level file are kept, and the generated ones follow them.
  if (!root.contains("children")) root["children"] = Json::array();
  root["children"].push_back(
      Json{{"name", "drop"}, {"position", Vec(layout.drop.position)}, {"rotation", Heading(layout.drop.heading)}});
  root["children"].push_back(Json{{"name", "track"}, {"children", std::move(trackChildren)}});
  root["children"].push_back(SurfaceNode(kit, layout));
  doc.erase("track");
  doc.erase("start");
  return true;
}

}  // namespace rs
