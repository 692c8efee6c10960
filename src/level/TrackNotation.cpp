/*
 * Reads a level's compact track and expands it into a layout of parts, surface spans and placed
 * features. Parts are handled in order, with a cursor pose that carries the end of one part to the
 * start of the next. Within a part the features are read first, because their cuts and rises
 * decide how the surface is split, and only then are they given their place in the world. The
 * sizes and templates come from a kit, which is read once per content library. Errors travel back
 * as text that names the file and field, and the first one found stops the work.
 */
#include "level/TrackNotation.h"

#include "platform/data/ContentLibrary.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/TypeInfo.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace rs {

namespace {

using Json = nlohmann::json;

constexpr float kPi = 3.14159265358979f;
// The ball is dropped this far along the first part, or at its middle when the part is shorter
// than twice this: a first part of length 4 gives 2.
constexpr float kDropAlong = 3.0f;
constexpr float kDropHeight = 1.0f;
constexpr int kMaxParts = 200;

// The keys of all part kinds together. A key that does not fit the kind at hand passes this list
// and is refused later in Parse, with a message that says why.
const char* const kPartKeys[] = {"kind",     "length",  "angle",  "radius",    "slope",   "transition",
                                 "role",     "width",   "features", "template", "origin",  "heading",
                                 "overrides", "comment", "smoothing", "rise", nullptr};
const char* const kKinds[] = {"straight", "curve", "piece", nullptr};
const char* const kRoles[] = {"platform", "special", nullptr};

// A cut or a rise of the surface at a place along a part.
struct SurfaceBreak {
  float at = 0.0f;
  TrackSurfaceEffect effect;
  // Index in the part's feature list, used for messages and so that a step is not lifted by its
  // own rise.
  int feature = 0;
};

// The whole "start" object is optional, and so is each of its fields. Without a position the track
// begins at (0, 4, 0).
bool ReadStart(const std::string& file, const Json& doc, TrackPose& start, std::string& error) {
  start.position = Vec3{0.0f, 4.0f, 0.0f};
  if (!doc.contains("start")) return true;
  NotationReader r(file, doc["start"], "start");
  static const char* const keys[] = {"position", "heading", nullptr};
  if (!r.OnlyKeys(keys) || !r.Number("heading", start.heading, -360.0f, 360.0f)) {
    error = r.Error();
    return false;
  }
  if (r.Has("position")) {
    const Json& p = doc["start"]["position"];
    if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
      error = file + ": start: position: expected [x, y, z]";
      return false;
    }
    start.position = Vec3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  }
  return true;
}

// How far beyond its edges a template feature may stand (ships at anchor, windmills).
constexpr float kBesideTrack = 40.0f;

// Checks one entry in stages: first that the type exists, has its component and its template, then
// that it suits the part, and last its fields and its length. The world position is not set here,
// since it depends on the rises of the other features.
bool ReadFeature(const TrackKit& kit, const std::string& file, size_t partIndex, size_t featureIndex, const Json& entry,
                 const TrackPartLayout& part, TrackFeatureLayout& f, std::string& error) {
  const std::string where = "track[" + std::to_string(partIndex) + "]";
  const std::string prefix = "features[" + std::to_string(featureIndex) + "].";
  NotationReader r(file, entry, where, prefix);
  std::string type;
  if (!r.String("type", type, true)) {
    error = r.Error();
    return false;
  }
  const TrackFeatureKind* kind = FindTrackFeatureKind(type);
  // Looked up only when no built-in kind has the name. The key must exist in the kit; whether it
  // names a file is checked further down.
  if (kind == nullptr && kit.templates.contains(type)) kind = &TemplateFeatureKind();
  if (kind == nullptr) {
    r.Fail("type", "\"" + type + "\" is not a feature type (" + TrackFeatureKindList() +
                       ", or a template the kit names)");
    error = r.Error();
    return false;
  }
  if (!kind->component.empty() && TypeRegistry::Find(kind->component) == nullptr) {
    r.Fail("type", "\"" + type + "\" needs the " + kind->component + " component, which this build does not have");
    error = r.Error();
    return false;
  }
  // Barriers have a plain wall of their own for a kit that names no barrier template.
  const std::string templateKey = (type == "coins" || type == "coinGrid") ? "coin" : type;
  // A hole makes no objects and so needs no template either. Both coin kinds share the template
  // named "coin".
  if (type != "barrier" && type != "hole" && kit.templates.value(templateKey, "").empty()) {
    r.Fail("type", "the kit (tracks/kit.json) names no template for \"" + templateKey + "\"");
    error = r.Error();
    return false;
  }
  if (type == "coinGrid" && part.kind == "curve") {
    r.Fail("type", "a coin grid lies on a straight part");
    error = r.Error();
    return false;
  }
  if (part.kind == "piece" && (type == "coins" || type == "coinGrid")) {
    r.Fail("type", "coins are laid on straight and curved parts, not on a piece");
    error = r.Error();
    return false;
  }
  if (type == "coins" && part.kind == "curve" && (part.grade != 0.0f || std::fabs(part.start.grade) > 1e-4f)) {
    // The coins of a curve go round it at the height it starts with.
    r.Fail("type", "coins round a curve need a level curve: give it slope 0 and end the part before it level");
    error = r.Error();
    return false;
  }
  // The common keys carry no terminator. The nullptr that ends `keys` is the one at the end of the
  // kind's own field list.
  std::vector<const char*> keys = {"type", "at", "lane", "comment"};
  for (const char* k : kind->fields) keys.push_back(k);
  f.type = type;
  f.kind = kind;
  f.pose = part.start;  // the heading kinds check; the place along the part comes later
  f.part = static_cast<int>(partIndex);
  f.index = static_cast<int>(featureIndex);
  // Copied before `read` runs, because read functions write defaults into the copy and some leave
  // given values there untouched.
  f.entry = entry;
  // Scenery and other templates may stand beside the track as well as on it.
  const float halfWidth = part.width * 0.5f + (kind == &TemplateFeatureKind() ? kBesideTrack : 0.0f);
  // A row of coins covers its whole part, so "at" is required for the other types but not for this
  // one.
  const bool partWide = type == "coins";
  if (!r.OnlyKeys(keys.data()) || !r.Number("at", f.at, 0.0f, part.length, !partWide) ||
      !r.Number("lane", f.lane, -halfWidth, halfWidth) || !kind->read(r, f)) {
    error = r.Error();
    return false;
  }
  // Must come after `read`, and before both the length check below and the effect, which uses this
  // length as its cut.
  if (type == "gap") f.length = kit.gapLength;
  // At 8 with length 4 on a part of 10 reaches 12 and is refused. A feature without a length may
  // stand right at the end.
  if (f.at + f.length > part.length) {
    r.Fail("length", "reaches past the end of the part (at " + std::to_string(f.at) + " + length " +
                         std::to_string(f.length) + " > part length " + std::to_string(part.length) + ")");
    error = r.Error();
    return false;
  }
  return true;
}

// A template placed in the line; the surface before it must be level, as the piece's is.
void ReadPiece(NotationReader& r, const TrackPose& cursor, TrackPartLayout& part) {
  // Returns nothing: a failure stays in the reader, and Parse tests `Ok()` after the call.
  if (!r.String("template", part.pieceTemplate, true) || !r.Number("length", part.length, 1.0f, 400.0f, true) ||
      !r.Number("origin", part.pieceOrigin, -400.0f, 400.0f) ||
      !r.Number("heading", part.pieceHeading, -360.0f, 360.0f) || !r.Number("rise", part.pieceRise, -10.0f, 10.0f)) {
    return;
  }
  // A slope of 0 written out is accepted, as it says what holds anyway.
  if (r.Has("slope") && part.grade != 0.0f) {
    r.Fail("slope", "a piece lies level (its template gives its shape)");
    return;
  }
  if (r.Has("overrides")) {
    if (!r.Entry()["overrides"].is_object()) {
      r.Fail("overrides", "expected {\"ComponentType\": {fields}}, got " + detail::DescribeJson(r.Entry()["overrides"]));
      return;
    }
    part.pieceOverrides = r.Entry()["overrides"];
  }
  // `cursor` is the end of the part before, so this looks at the slope the track arrives with, not
  // at a field of the piece.
  if (std::fabs(cursor.grade) > 1e-4f) {
    r.Fail("kind", "the part before a piece must end level (slope 0), as the piece starts");
  }
}

// Splits a part's surface at its cuts and rises.
void LayOutSpans(TrackPartLayout& part, const TrackPieceShape& shape, std::vector<SurfaceBreak> breaks, int& run) {
  // Walks the breaks in order and adds the stretch before each. On a part of 20 with a step of
  // height 2 at 5 and a gap of 1 at 12, the spans are 0 to 5, then 5 to 12 and 13 to 20, the last
  // two raised by 2.
  std::sort(breaks.begin(), breaks.end(), [](const SurfaceBreak& a, const SurfaceBreak& b) { return a.at < b.at; });
  float from = 0.0f;
  float lift = 0.0f;
  auto addSpan = [&](float a, float b) {
    // Drops empty stretches, such as the one before a break at the very start of the part or after
    // a hole that runs to its end.
    if (b - a <= 1e-4f) return;
    TrackSpan span;
    // The pose comes from the shape of the whole part, so the spans stay on one common curve; the
    // rises so far are added on top.
    span.start = shape.PoseAt(part.start, a);
    span.start.position.y += lift;
    span.shape.length = b - a;
    // The turn is shared out by length: a span of 5 on a 90 degree curve of length 20 turns 22.5
    // degrees.
    span.shape.turnDegrees = shape.length > 0.0f ? shape.turnDegrees * (b - a) / shape.length : 0.0f;
    span.shape.startGrade = span.start.grade;
    span.shape.grade = shape.grade;
    // Only the rest of the transition is left for a later span. With a transition of 4, a span
    // that starts at 1 has 3 to go and one that starts at 6 has none.
    span.shape.gradeTransition = std::max(0.0f, shape.gradeTransition - a);
    span.run = run;
    span.at = a;
    part.spans.push_back(span);
  };
  for (const SurfaceBreak& b : breaks) {
    addSpan(from, b.at);
    from = b.at + b.effect.cut;
    lift += b.effect.rise;
    // Each break opens a new run, even a step that cuts nothing, because the surfaces on its two
    // sides lie at different heights and cannot be swept as one. `run` belongs to the caller and
    // keeps counting from part to part.
    ++run;
  }
  addSpan(from, part.length);
  // A hole may run to the very end of its part: the part still ends at its full length, so the
  // next part starts beyond the hole, not where the hole begins.
  if (from < part.length - 1e-4f) {
    // Surface is left after the last break, so the span whose end is taken here has just been
    // added above.
    const TrackSpan& last = part.spans.back();
    part.end = last.shape.PoseAt(last.start, last.shape.length);
  } else {
    part.end = shape.PoseAt(part.start, part.length);
    part.end.position.y += lift;
  }
  // The next part takes this as its starting slope.
  part.end.grade = shape.grade;
}

// A kit without this object keeps the defaults of TrackCurveSmoothing, and so does each value the
// object leaves out.
bool ReadCurveSmoothing(const std::string& file, const Json& doc, TrackCurveSmoothing& out, std::string& error) {
  if (!doc.is_object() || !doc.contains("curveSmoothing")) return true;
  if (!doc["curveSmoothing"].is_object()) {
    error = file + ": kit: curveSmoothing: expected an object of the curve smoother's values";
    return false;
  }
  NotationReader r(file, doc["curveSmoothing"], "kit", "curveSmoothing.");
  static const char* const keys[] = {"enabled",      "playerPositionHeight", "offCenterAdjustment", "shortestArc",
                                     "boundaryInset", "recentreAtExit",      "comment",             nullptr};
  if (!r.OnlyKeys(keys) || !r.Boolean("enabled", out.enabled) ||
      !r.Number("playerPositionHeight", out.playerPositionHeight, 0.0f, 3.0f) ||
      !r.Number("offCenterAdjustment", out.offCenterAdjustment, -1.0f, 1.0f) ||
      !r.Number("shortestArc", out.shortestArc, 0.0f, 50.0f) ||
      !r.Number("boundaryInset", out.boundaryInset, 0.0f, 5.0f) || !r.Boolean("recentreAtExit", out.recentreAtExit)) {
    error = r.Error();
    return false;
  }
  return true;
}

}  // namespace

int TrackLayout::CountOf(const std::string& type) const {
  return static_cast<int>(std::count_if(features.begin(), features.end(),
                                        [&](const TrackFeatureLayout& f) { return f.type == type; }));
}

// Keeps one kit per library root for the run, so a kit file changed later is not read again. A
// failed read is not stored and is tried anew on the next call. The pointer stays valid, as map
// elements do not move when others are added.
const TrackKit* TrackNotation::KitOf(const ContentLibrary& library, std::string& error) {
  static const char* const kKitFile = "tracks/kit.json";
  static std::map<std::string, TrackKit> kits;
  auto found = kits.find(library.Root());
  if (found == kits.end()) {
    TrackKit kit;
    if (!ReadKit(library.FullPath(kKitFile), library.DisplayPath(kKitFile), kit, error)) return nullptr;
    found = kits.emplace(library.Root(), std::move(kit)).first;
  }
  return &found->second;
}

// Loads the file, makes sure it has a compact track, gets the kit of the same library and leaves
// the rest to Parse.
bool TrackNotation::ParseFile(const ContentLibrary& library, const std::string& relativePath, TrackLayout& layout,
                              std::string& error) {
  const std::string name = library.DisplayPath(relativePath);
  std::ifstream in(library.FullPath(relativePath), std::ios::binary);
  if (!in) {
    error = name + ": missing file";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last two arguments turn exceptions off and let comments pass, so broken JSON comes back as
  // a discarded value and is tested for below.
  const Json doc = Json::parse(text.str(), nullptr, false, true);
  if (doc.is_discarded()) {
    error = name + ": not valid JSON";
    return false;
  }
  // Parse looks up "track" without asking whether it exists, so this test must come first.
  if (!Has(doc)) {
    error = name + ": has no compact \"track\"";
    return false;
  }
  const TrackKit* kit = KitOf(library, error);
  return kit != nullptr && Parse(*kit, name, doc, layout, error);
}

bool TrackNotation::Has(const Json& doc) { return doc.is_object() && doc.contains("track"); }

// `kit` comes in with its defaults, and fields the file leaves out keep them. On failure it may be
// partly filled; KitOf then throws it away.
bool TrackNotation::ReadKit(const std::string& path, const std::string& displayName, TrackKit& kit,
                            std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = displayName + ": missing file (the compact track notation reads its templates and sizes there)";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const Json doc = Json::parse(text.str(), nullptr, false, true);
  NotationReader r(displayName, doc, "kit");
  static const char* const keys[] = {"trackWidth",  "thickness",       "railWidth",   "railHeight", "steeringReach",
                                     "touchRadius", "barrierMaterial", "endTemplate", "gapLength",  "templates",
                                     "comment",     "curveSmoothing", nullptr};
  if (!r.OnlyKeys(keys) || !r.Number("trackWidth", kit.trackWidth, 2.0f, 12.0f) ||
      !r.Number("thickness", kit.thickness, 0.05f, 2.0f) || !r.Number("railWidth", kit.railWidth, 0.05f, 1.0f) ||
      !r.Number("railHeight", kit.railHeight, 0.0f, 3.0f) ||
      !r.Number("steeringReach", kit.steeringReach, 0.0f, 5.0f) ||
      !r.Number("touchRadius", kit.touchRadius, 0.0f, 3.0f) || !r.String("barrierMaterial", kit.barrierMaterial) ||
      !r.String("endTemplate", kit.endTemplate) || !r.Number("gapLength", kit.gapLength, 0.5f, 6.0f)) {
    error = r.Error();
    return false;
  }
  // Without this object the kit names no templates, and features that need one are refused when a
  // track is parsed.
  if (doc.contains("templates")) {
    if (!doc["templates"].is_object()) {
      error = displayName + ": kit: templates: expected {\"feature type\": \"template file\"}";
      return false;
    }
    kit.templates = doc["templates"];
  }
  return ReadCurveSmoothing(displayName, doc, kit.curveSmoothing, error);
}

// Needs a `doc` for which Has is true. Each part is read, measured from the cursor, split into
// spans and given its features before the cursor moves on. After a failure `layout` holds only the
// parts done so far and must not be used.
bool TrackNotation::Parse(const TrackKit& kit, const std::string& file, const Json& doc, TrackLayout& layout,
                          std::string& error) {
  layout = TrackLayout{};
  layout.file = file;
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object() ||
      !doc["object"].value("name", Json()).is_string()) {
    error = file + ": /: a level file needs an \"object\" with a name, carrying the LevelController";
    return false;
  }
  layout.rootName = doc["object"]["name"].get<std::string>();
  const Json& track = doc["track"];
  if (!track.is_array() || track.empty() || track.size() > kMaxParts) {
    error = file + ": track: expected a list of 1 to " + std::to_string(kMaxParts) + " parts";
    return false;
  }
  TrackPose cursor;
  if (!ReadStart(file, doc, cursor, error)) return false;
  // Counts surface colliders over the whole track. Parts with no break between them share a
  // number, so their spans can be swept as one mesh.
  int run = 0;
  std::vector<TrackPieceShape> shapes;
  for (size_t i = 0; i < track.size(); ++i) {
    const std::string where = "track[" + std::to_string(i) + "]";
    NotationReader r(file, track[i], where);
    TrackPartLayout part;
    part.kind = "straight";
    part.role = "platform";
    part.width = kit.trackWidth;
    float angle = 0.0f;
    float radius = 0.0f;
    float transition = 4.0f;
    if (!r.OnlyKeys(kPartKeys) || !r.Choice("kind", part.kind, kKinds, true) ||
        !r.Choice("role", part.role, kRoles) || !r.Number("slope", part.grade, -0.35f, 0.35f) ||
        !r.Number("transition", transition, 0.0f, 40.0f) || !r.Number("width", part.width, 2.0f, 12.0f) ||
        !r.Boolean("smoothing", part.smoothing)) {
      error = r.Error();
      return false;
    }
    // These checks do not return at once. They leave their failure in the reader, and the single
    // `Ok()` test after the kinds' own fields picks it up.
    for (const char* key : {"template", "origin", "heading", "overrides", "rise"}) {
      if (part.kind != "piece" && r.Has(key)) r.Fail(key, "only a part of kind \"piece\" has this field");
    }
    if (part.kind != "curve" && r.Has("smoothing")) r.Fail("smoothing", "only a curve is smoothed");
    if (part.kind == "straight") {
      if (r.Has("angle") || r.Has("radius")) r.Fail(r.Has("angle") ? "angle" : "radius", "a straight part does not turn (use kind \"curve\")");
      r.Number("length", part.length, 1.0f, 400.0f, true);
    } else if (part.kind == "piece") {
      ReadPiece(r, cursor, part);
    } else {
      // The radius is read only if the angle was good. It is at least the part's width, so with
      // width 5 and radius 5 the inner edge still lies 2.5 from the centre of the turn.
      r.Number("angle", angle, -180.0f, 180.0f, true) && r.Number("radius", radius, part.width, 200.0f, true);
      if (r.Ok() && std::fabs(angle) < 1.0f) r.Fail("angle", "a curve turns at least 1 degree (use kind \"straight\")");
      if (r.Has("length")) r.Fail("length", "a curve's length follows from its angle and radius");
      // Arc length along the centre line: 90 degrees at radius 10 gives about 15.7. The sign of
      // the angle affects only the turn, not the length.
      part.length = std::fabs(angle) * kPi / 180.0f * radius;
      part.turnDegrees = angle;
    }
    if (!r.Ok()) {
      error = r.Error();
      return false;
    }
    part.start = cursor;
    // The part starts with the slope the track arrives with and eases to its own over the
    // transition. A piece is level from end to end, so it gets none.
    const TrackPieceShape shape{part.length, part.turnDegrees, cursor.grade, part.grade,
                                part.kind == "piece" ? 0.0f : transition};
    std::vector<SurfaceBreak> breaks;
    std::vector<TrackFeatureLayout> features;
    if (r.Has("features")) {
      const Json& list = track[i]["features"];
      if (!list.is_array()) {
        r.Fail("features", "expected a list of features");
        error = r.Error();
        return false;
      }
      for (size_t k = 0; k < list.size(); ++k) {
        TrackFeatureLayout f;
        if (!ReadFeature(kit, file, i, k, list[k], part, f, error)) return false;
        const TrackSurfaceEffect effect = f.kind->effect(f);
        // Steps, gaps and holes count as breaks. A step has a rise but no cut, so both values have
        // to be tested.
        if (effect.cut > 0.0f || effect.rise != 0.0f) breaks.push_back({f.at, effect, static_cast<int>(k)});
        features.push_back(std::move(f));
      }
    }
    // A row of coins runs the whole part: over a hole its coins would hang in the air.
    for (const TrackFeatureLayout& f : features) {
      if (f.type != "coins") continue;
      for (const TrackFeatureLayout& hole : features) {
        if (hole.type != "hole") continue;
        error = file + ": " + where + ": features[" + std::to_string(f.index) +
                "].type: a row of coins runs the whole part, over the hole of features[" + std::to_string(hole.index) +
                "] too: lay it on another part";
        return false;
      }
    }
    // Cuts and rises may not overlap each other.
    std::sort(breaks.begin(), breaks.end(), [](const SurfaceBreak& a, const SurfaceBreak& b) { return a.at < b.at; });
    for (size_t b = 1; b < breaks.size(); ++b) {
      // At least one unit of surface must remain between breaks: after a gap of length 1 at 5, the
      // next break may come at 7 or later.
      if (breaks[b].at < breaks[b - 1].at + breaks[b - 1].effect.cut + 1.0f) {
        error = file + ": " + where + ": features[" + std::to_string(breaks[b].feature) +
                "].at: lies within a unit of the step or gap before it (features[" +
                std::to_string(breaks[b - 1].feature) + "])";
        return false;
      }
    }
    if (part.kind == "piece") {
      if (!breaks.empty()) {
        error = file + ": " + where + ": features[" + std::to_string(breaks.front().feature) +
                "].type: a piece brings its own surface; steps and gaps go on straight and curved parts";
        return false;
      }
      // The surface before and after the piece are separate colliders: the piece has its own.
      // An elevator's piece rises: the track after it starts that much higher.
      part.end = shape.PoseAt(part.start, part.length);
      part.end.position.y += part.pieceRise;
      // Moves on to a new number, so the surface after the piece is not swept together with the
      // one before it.
      ++run;
    } else {
      LayOutSpans(part, shape, breaks, run);
    }
    for (TrackFeatureLayout& f : features) {
      // Picks the last span that begins at or before the feature. One that lies over a cut
      // therefore gets the collider in front of the cut.
      f.run = part.spans.empty() ? run : part.spans.front().run;
      for (const TrackSpan& span : part.spans) {
        if (span.at <= f.at + 1e-4f) f.run = span.run;
      }
      // Features sit on the surface at their place: after a rise, on the raised part.
      float lift = 0.0f;
      for (const SurfaceBreak& b : breaks) {
        // A pickup at 8 behind a step of height 2 at 5 is raised by 2. The step leaves out its own
        // rise, so it stands at the lower level, at the foot of what it climbs.
        if (b.at <= f.at && b.feature != f.index) lift += b.effect.rise;
      }
      f.pose = shape.PoseAt(part.start, f.at);
      f.pose.position.y += lift;
      // A positive lane lies to the right of the centre line, along the pose's own right, so it
      // follows the turn of a curve.
      f.position = f.pose.position + f.pose.Right() * f.lane;
      layout.features.push_back(std::move(f));
    }
    // Read before `part` is moved into the layout below.
    cursor = part.end;
    layout.length += part.length;
    shapes.push_back(shape);
    layout.parts.push_back(std::move(part));
  }
  // Runs are numbered from 0, so the count is one more than the last number.
  layout.runs = run + 1;
  if (layout.parts.back().grade != 0.0f) {
    error = file + ": track[" + std::to_string(layout.parts.size() - 1) +
            "]: slope: the last part must be level (slope 0) where it meets the end platform";
    return false;
  }
  layout.end = layout.parts.back().end;
  // Uses the first part's whole shape, so the drop follows its slope and turn, and then lifts the
  // point above the surface.
  layout.drop = shapes.front().PoseAt(layout.parts.front().start, std::min(kDropAlong, layout.parts.front().length * 0.5f));
  layout.drop.position.y += kDropHeight;
  // Looks at nine points of each span, ends included, because a slope that changes within a span
  // can put its highest or lowest point between them. Pieces have no spans and so add nothing to
  // these figures.
  layout.lowestSurface = layout.highestSurface = layout.parts.front().start.position.y;
  for (const TrackPartLayout& part : layout.parts) {
    for (const TrackSpan& span : part.spans) {
      for (int k = 0; k <= 8; ++k) {
        const float y = span.shape.PoseAt(span.start, span.shape.length * static_cast<float>(k) / 8.0f).position.y;
        layout.lowestSurface = std::min(layout.lowestSurface, y);
        layout.highestSurface = std::max(layout.highestSurface, y);
      }
    }
  }
  return true;
}

}  // namespace rs
