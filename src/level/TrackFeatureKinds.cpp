/*
 * Turns the feature types of the compact track notation into a table of functions: one reads and
 * checks a feature's fields, one says what it cuts from or adds to the surface, one writes its
 * scene objects. The track parser finds a kind by name and runs read, then effect, while it lays
 * the track out; emit works from the finished layout. The link between them is the feature's
 * entry: read leaves checked values and defaults there, and emit takes them out without checking
 * again. A type outside the table can still be placed through one general kind for templates.
 */
#include "level/TrackFeatureKinds.h"

#include "player/StackItemMeshType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rs {

namespace {

using Json = nlohmann::json;

Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// A node at the feature's place, turned with the track.
Json PlacedNode(const TrackFeatureLayout& f, const std::string& name, const Vec3& offsetUp = Vec3{0.0f}) {
  // Only the heading goes into the rotation, not the pose's grade, so a feature on a slope stands
  // upright instead of leaning with the surface.
  return Json{{"name", name}, {"position", Vec(f.position + offsetUp)}, {"rotation", Json::array({0.0f, f.pose.heading, 0.0f})}};
}

// The kit's template of a type; "{n}" stands for the feature's size.
std::string TemplateFile(const TrackKit& kit, const std::string& type, int size) {
  // A type the kit does not name gives an empty string. Only the first "{n}" is replaced:
  // "step{n}.json" with size 3 becomes "step3.json", and a name without the mark is used as it is.
  std::string file = kit.templates.value(type, "");
  const size_t at = file.find("{n}");
  if (at != std::string::npos) file.replace(at, 3, std::to_string(size));
  return file;
}

// Makes a node that instances the kit's template for `f.type`. The `overrides` key is left out
// when there is nothing to override. `size` matters only to a template whose name holds "{n}".
Json FromTemplate(const TrackFeatureLayout& f, TrackFeatureOutput& out, const Json& overrides, int size = 0) {
  Json node = PlacedNode(f, out.name);
  node["instance"] = TemplateFile(out.kit, f.type, size);
  if (!overrides.empty()) node["overrides"] = overrides;
  return node;
}

// Accepts a string that equals one of the enum's listed names exactly, case included. `out` is
// written only on success; on failure the reader carries a message that names `key`.
bool ReadItemKind(NotationReader& r, const char* key, const Json& value, std::string& out) {
  bool known = false;
  if (value.is_string()) {
    for (const auto& [name, kind] : EnumNames<StackItemMeshType>::values) known = known || value.get<std::string>() == name;
  }
  if (!known) {
    return r.Fail(key, "expected the name of a stack item kind (BallRed, GemBlue, Barrel3 ...), got " +
                           detail::DescribeJson(value));
  }
  out = value.get<std::string>();
  return true;
}

// Asks `Has` before the value is looked up, so a missing item gets a message of its own instead of
// one about a wrong kind.
bool ReadPickup(NotationReader& r, TrackFeatureLayout& f) {
  std::string item;
  if (!r.Has("item")) return r.Fail("item", "missing (the stack item kind it gives)");
  if (!ReadItemKind(r, "item", r.Entry()["item"], item)) return false;
  f.entry["item"] = item;
  return true;
}

// Only checks. The parser has copied the whole entry into the layout before this runs, so the list
// is already where the chest's emit function looks for it. An empty list is refused.
bool ReadChest(NotationReader& r, TrackFeatureLayout&) {
  if (!r.Has("items") || !r.Entry()["items"].is_array() || r.Entry()["items"].empty()) {
    return r.Fail("items", "expected a list of stack item kinds the chest gives");
  }
  const Json& items = r.Entry()["items"];
  for (size_t i = 0; i < items.size(); ++i) {
    std::string item;
    // The key carries the index, so an error points at "items[2]" and not just at the list. The
    // temporary string lives until the call returns, which keeps its c_str() valid for the reader.
    if (!ReadItemKind(r, ("items[" + std::to_string(i) + "]").c_str(), items[i], item)) return false;
  }
  return true;
}

// A missing width is stored as 0, which lies below the smallest width an entry may give (0.5).
// EmitBarrier can therefore tell "span the track" from a chosen width by testing for 0.
bool ReadBarrier(NotationReader& r, TrackFeatureLayout& f) {
  int count = 1;
  float width = 0.0f;
  if (!r.Integer("count", count, 1, 3) || !r.Number("width", width, 0.5f, 12.0f)) return false;
  f.entry["count"] = count;
  if (!r.Has("width")) f.entry["width"] = 0.0f;
  return true;
}

// A wall `count` units tall of the kit's barrier material, with the trigger the ball's dispatch
// knows barriers by.
void EmitPlainBarrier(const TrackFeatureLayout& f, TrackFeatureOutput& out, int count, float width) {
  // One unit of height per count. With count 2 the wall is 2 high and its centre is lifted by 1,
  // so its foot rests on the surface.
  const float height = static_cast<float>(count);
  char mesh[96];
  std::snprintf(mesh, sizeof mesh, "box:x=%g,y=%g,z=0.3", static_cast<double>(width), static_cast<double>(height));
  Json node = PlacedNode(f, out.name);
  node["tag"] = "RotatorBarrier" + std::to_string(count);
  // The trigger has the wall's width and height but is 0.4 deep against the wall's 0.3. It is the
  // only collider added here, so the wall does not count as solid.
  node["components"] = Json::array({Json{{"type", "BoxCollider"},
                                         {"isTrigger", true},
                                         {"center", Json::array({0.0f, height * 0.5f, 0.0f})},
                                         {"size", Json::array({width, height, 0.4f})}}});
  node["children"] = Json::array({Json{{"name", "wall"},
                                       {"position", Json::array({0.0f, height * 0.5f, 0.0f})},
                                       {"components", Json::array({Json{{"type", "MeshRenderer"},
                                                                        {"mesh", mesh},
                                                                        {"material", out.kit.barrierMaterial}}})}}});
  out.trackChildren.push_back(std::move(node));
}

// A barrier spans the track (the kit's barrier template, when it names one) unless it is given a
// width: then it is a plain wall that narrow, and the ball can pass beside it. A template is not
// squeezed to a wall's width: its posts and bands would be squashed with it.
void EmitBarrier(const TrackFeatureLayout& f, TrackFeatureOutput& out) {
  const int count = f.entry.value("count", 1);
  const float width = f.entry.value("width", 0.0f);
  if (width <= 0.0f && !out.kit.templates.value("barrier", "").empty()) {
    out.trackChildren.push_back(FromTemplate(f, out, Json::object(), count));
    return;
  }
  // Reached with a chosen width, or with none when the kit names no barrier template; in the
  // second case the wall takes the kit's track width.
  EmitPlainBarrier(f, out, count, width > 0.0f ? width : out.kit.trackWidth);
}

// The height does two jobs: it picks the template by its "{n}" and it is the rise of the surface
// behind the step. Whole numbers from 1 to 6 keep both in agreement.
bool ReadStep(NotationReader& r, TrackFeatureLayout& f) {
  int height = 1;
  if (!r.Integer("height", height, 1, 6, true)) return false;
  f.entry["height"] = height;
  return true;
}

// Does not set `f.length`, because the length of a gap comes from the kit, which a read function
// does not get. The parser fills it in right after this returns and before it asks for the effect.
bool ReadGap(NotationReader& r, TrackFeatureLayout& f) {
  int items = 1;
  if (!r.Integer("items", items, 1, 3, true)) return false;
  f.entry["items"] = items;
  return true;
}

// The width is read here only to check its range. A given one is already in the entry, and a
// missing one is replaced by the kit's track width when the lava is emitted.
bool ReadLava(NotationReader& r, TrackFeatureLayout& f) {
  float length = 4.0f;
  float width = 0.0f;
  if (!r.Number("length", length, 0.5f, 30.0f) || !r.Number("width", width, 0.5f, 12.0f)) return false;
  f.length = length;
  return true;
}

// The length becomes the cut of the surface, so it has no silent default: the entry must give it.
bool ReadHole(NotationReader& r, TrackFeatureLayout& f) {
  float length = 6.0f;
  if (!r.Number("length", length, 0.5f, 30.0f, true)) return false;
  f.length = length;
  return true;
}

// Reads the settings of a row of coins and writes the optional ones back with their defaults
// filled in.
bool ReadCoins(NotationReader& r, TrackFeatureLayout& f) {
  // The list ends in nullptr, which marks its end for `Choice`; a new pattern goes in before it.
  static const char* const kPatterns[] = {"Default", "OffsetMinusOne", "OffsetPlusOne", "ZigZag",
                                          "Zig",     "Zag",            "Filled",        "FilledDense",
                                          "ZigZagEased", "ZigEased",   "ZagEased",      nullptr};
  int count = 5;
  int zigZag = 5;
  int on = 0;
  int off = 3;
  std::string pattern = "Default";
  float spread = 1.0f;
  if (!r.Integer("count", count, 1, 60, true) || !r.Choice("pattern", pattern, kPatterns) ||
      !r.Number("spread", spread, 0.0f, 2.0f) || !r.Integer("zigZag", zigZag, 1, 60) ||
      !r.Integer("on", on, 0, 60) || !r.Integer("off", off, 1, 60)) {
    return false;
  }
  // EmitCoins looks these up with [] on a const entry, which requires the key to exist, so the
  // defaults must be stored too. `count` is not stored again: it is a required field and the entry
  // already has it.
  f.entry["pattern"] = pattern;
  f.entry["spread"] = spread;
  f.entry["zigZag"] = zigZag;
  f.entry["on"] = on;
  f.entry["off"] = off;
  // The row runs the whole part; its lane is how far its widest coins lie from the centre line.
  f.lane = pattern == "Default" ? 0.0f : spread;
  return true;
}

// Adds a coin generator to the part's own node instead of making a new object, since the row
// covers the whole part. The part's shape picks one of three generator types, with a turn tested
// before a slope; the parser lets coins only onto level curves, so no sloped curve arrives here.
void EmitCoins(const TrackFeatureLayout& f, TrackFeatureOutput& out) {
  (void)f;
  const bool curve = out.part.turnDegrees != 0.0f;
  // Slope 0 alone does not make a part flat. After a part that climbs at 0.2, a level part with a
  // transition of 4 still starts on an incline, so its coins need the "Hill" type.
  bool flat = out.part.grade == 0.0f;
  for (const TrackSpan& span : out.part.spans) {
    flat = flat && (std::fabs(span.shape.startGrade) < 1e-4f || span.shape.gradeTransition <= 0.0f);
  }
  Json generator = Json{{"type", "TrackCoinGeneratorController"},
                        {"EnableCoinGeneration", true},
                        {"autoInitCoinGeneration", true},
                        {"coinCount", f.entry["count"]},
                        {"coinTemplate", out.kit.templates.value("coin", "")},
                        {"generationPattern", f.entry["pattern"]},
                        {"centerToSideDistance", f.entry["spread"]},
                        {"zigZagFrequency", f.entry["zigZag"]}};
  // With `on` at its default of 0 the three intermittent fields are left out, and `off` has no
  // effect.
  if (f.entry.value("on", 0) > 0) {
    generator["enableIntermittent"] = true;
    generator["intOnCount"] = f.entry["on"];
    generator["intOffCount"] = f.entry["off"];
  }
  if (curve) {
    generator["trackPartType"] = "Curve";
    // A negative angle is a left turn.
    generator["isLeftTurn"] = out.part.turnDegrees < 0.0f;
  } else if (flat) {
    generator["trackPartType"] = "Straight";
  } else {
    // Coins are dropped onto a sloped part's surface, so they float evenly above it.
    generator["trackPartType"] = "Hill";
    generator["hillCollider"] = out.surfacePath;
  }
  // If the part's node has no components yet, [] creates a null value there and push_back turns it
  // into an array.
  out.partNode["components"].push_back(std::move(generator));
}

// Relies on the parser having put the part's start pose into `f.pose` before the call, as the
// heading check needs it. Curves and pieces have been refused by then.
bool ReadCoinGrid(NotationReader& r, TrackFeatureLayout& f) {
  float length = 6.0f;
  float width = 3.0f;
  float spacing = 1.5f;
  if (!r.Number("length", length, 0.5f, 60.0f, true) || !r.Number("width", width, 0.0f, 5.0f) ||
      !r.Number("spacing", spacing, 0.5f, 5.0f)) {
    return false;
  }
  // The remainder by 90 must be near 0 or near 90. A heading of 270 leaves 0 and passes, 45 leaves
  // 45 and is refused, and 89.9999 passes, because headings summed over several curves can miss
  // the exact value by a little.
  const float h = std::fmod(std::fabs(f.pose.heading), 90.0f);
  if (h > 1e-3f && h < 90.0f - 1e-3f) {
    // The grid generator lays its coins along world X and Z.
    return r.Fail("type", "a coin grid needs a straight part that runs along a world axis (heading 0, 90, 180 or 270), not " +
                              std::to_string(f.pose.heading));
  }
  f.length = length;
  f.entry["width"] = width;
  f.entry["spacing"] = spacing;
  return true;
}

// A rectangle of coins on the surface, from `at` over `length`, `width` across the lane.
void EmitCoinGrid(const TrackFeatureLayout& f, TrackFeatureOutput& out) {
  // Works out two opposite corners, the near left one and the far right one, in world space.
  const float width = f.entry.value("width", 3.0f);
  const Vec3 forward = f.pose.Forward();
  const Vec3 right = f.pose.Right();
  const Vec3 a = f.position - right * (width * 0.5f);
  const Vec3 b = f.position + right * (width * 0.5f) + forward * f.length;
  // The generator sits above the lower corner and drops every coin onto the surface below.
  constexpr float kAbove = 3.0f;
  // Which corner has the smaller x or z depends on the heading: turning the track by 180 degrees
  // swaps them. Taking min and max puts the node at the low corner in every case, so `high - low`
  // is never negative.
  const Vec3 low{std::min(a.x, b.x), std::max(a.y, b.y) + kAbove, std::min(a.z, b.z)};
  const Vec3 high{std::max(a.x, b.x), low.y, std::max(a.z, b.z)};
  // The generator finds its far corner by path, so this must match the place where the node is
  // added: directly under the track parent, with the child named "corner". That child holds an
  // offset from `low`, not a world position.
  const std::string path = out.trackPath + "/" + out.name;
  out.trackChildren.push_back(Json{{"name", out.name},
                                   {"position", Vec(low)},
                                   {"components", Json::array({Json{{"type", "CoinGridGenerator"},
                                                                    {"enableCoinGeneration", true},
                                                                    {"autoInitCoinGeneration", true},
                                                                    {"opposingCorner", path + "/corner"},
                                                                    {"coinTemplate", out.kit.templates.value("coin", "")},
                                                                    {"spacing", f.entry["spacing"]},
                                                                    {"surface", out.surfacePath}}})},
                                   {"children", Json::array({Json{{"name", "corner"}, {"position", Vec(high - low)}}})}});
}

// For kinds that leave the surface whole. With neither a cut nor a rise the parser records no
// break, so the collider under the feature is not split.
TrackSurfaceEffect NoEffect(const TrackFeatureLayout&) { return {}; }

// Each entry gives name, fields, whether it must be reachable, needed component, read, effect and
// emit, in that order. The field list must end in nullptr: the parser appends it to the common
// keys and relies on that terminator.
std::vector<TrackFeatureKind> BuildKinds() {
  std::vector<TrackFeatureKind> kinds;
  kinds.push_back({"pickup", {"item", nullptr}, true, "StackPickupItemController", ReadPickup, NoEffect,
                   [](const TrackFeatureLayout& f, TrackFeatureOutput& out) {
                     out.trackChildren.push_back(FromTemplate(
                         f, out, Json{{"StackPickupItemController", Json{{"stackItemType", f.entry["item"]}}}}));
                   }});
  kinds.push_back({"chest", {"items", nullptr}, true, "StackPickupItemController", ReadChest, NoEffect,
                   [](const TrackFeatureLayout& f, TrackFeatureOutput& out) {
                     out.trackChildren.push_back(FromTemplate(
                         f, out,
                         Json{{"StackPickupItemController", Json{{"isChest", true}, {"chestContents", f.entry["items"]}}}}));
                   }});
  kinds.push_back({"barrier", {"count", "width", nullptr}, false, "", ReadBarrier, NoEffect, EmitBarrier});
  // The surface behind a step continues `height` units higher with nothing cut out, so a height of
  // 3 gives a cut of 0 and a rise of 3.
  kinds.push_back({"step", {"height", nullptr}, false, "StackStepDownController", ReadStep,
                   [](const TrackFeatureLayout& f) { return TrackSurfaceEffect{0.0f, f.entry.value("height", 1.0f)}; },
                   [](const TrackFeatureLayout& f, TrackFeatureOutput& out) {
                     out.trackChildren.push_back(FromTemplate(f, out, Json::object(), f.entry.value("height", 1)));
                   }});
  // The item count only picks the template. The cut is `f.length`, which holds the kit's gap
  // length by the time the effect is asked for.
  kinds.push_back({"gap", {"items", nullptr}, false, "TrackGapCapturerController", ReadGap,
                   [](const TrackFeatureLayout& f) { return TrackSurfaceEffect{f.length, 0.0f}; },
                   [](const TrackFeatureLayout& f, TrackFeatureOutput& out) {
                     out.trackChildren.push_back(FromTemplate(f, out, Json::object(), f.entry.value("items", 1)));
                   }});
  // Has no effect on the surface, so unlike a gap or a hole the track goes on beneath the lava.
  kinds.push_back({"lava", {"length", "width", nullptr}, false, "LavaController", ReadLava, NoEffect,
                   [](const TrackFeatureLayout& f, TrackFeatureOutput& out) {
                     // The lava template is a unit square about its origin: it is stretched over
                     // its stretch and centred on it.
                     Json node = FromTemplate(f, out, Json::object());
                     const float width = f.entry.value("width", 0.0f) > 0.0f ? f.entry.value("width", 0.0f)
                                                                             : out.kit.trackWidth;
                     // The node starts at the near edge and is moved half its length forward: lava
                     // at 10 with length 4 is centred on 12 and covers 10 to 14.
                     node["position"] = Vec(f.position + f.pose.Forward() * (f.length * 0.5f));
                     node["scale"] = Json::array({width, 1.0f, f.length});
                     out.trackChildren.push_back(std::move(node));
                   }});
  // A stretch with no surface at all: a jump pad's flight crosses it, and a ball that rolls in falls.
  kinds.push_back({"hole", {"length", nullptr}, false, "", ReadHole,
                   [](const TrackFeatureLayout& f) { return TrackSurfaceEffect{f.length, 0.0f}; },
                   [](const TrackFeatureLayout&, TrackFeatureOutput&) {}});
  kinds.push_back({"coins", {"count", "pattern", "spread", "zigZag", "on", "off", nullptr}, true,
                   "TrackCoinGeneratorController", ReadCoins, NoEffect, EmitCoins});
  kinds.push_back({"coinGrid", {"length", "width", "spacing", nullptr}, false, "CoinGridGenerator", ReadCoinGrid,
                   NoEffect, EmitCoinGrid});
  return kinds;
}

// Built on first use and not changed afterwards. Layouts keep pointers to its elements, so nothing
// may be added to the vector once it has been handed out.
const std::vector<TrackFeatureKind>& Kinds() {
  static const std::vector<TrackFeatureKind> kinds = BuildKinds();
  return kinds;
}

}  // namespace

// The name must match exactly. The parser asks here first and turns to the kit's templates only on
// nullptr, so a built-in kind wins over a template of the same name.
const TrackFeatureKind* FindTrackFeatureKind(const std::string& name) {
  for (const TrackFeatureKind& k : Kinds()) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

// One shared kind serves every such type. It is not in the table, and the template file is looked
// up by the feature's own type, not by this kind's name.
const TrackFeatureKind& TemplateFeatureKind() {
  // Pads, elevators, movable pieces, modifier volumes: anything the kit names a template for is
  // placed at its place along the part, turned with the track, with its own fields overridden.
  static const TrackFeatureKind kind{
      "template", {"heading", "lift", "overrides", nullptr}, false, "",
      [](NotationReader& r, TrackFeatureLayout& f) {
        float heading = 0.0f;
        float lift = 0.0f;
        if (!r.Number("heading", heading, -360.0f, 360.0f) || !r.Number("lift", lift, -40.0f, 40.0f)) return false;
        // Overrides are optional: without them the emit function falls back to an empty object and
        // the template keeps its own values.
        if (r.Has("overrides") && !r.Entry()["overrides"].is_object()) {
          return r.Fail("overrides", "expected {\"ComponentType\": {fields}}, got " +
                                         detail::DescribeJson(r.Entry()["overrides"]));
        }
        f.entry["heading"] = heading;
        f.entry["lift"] = lift;
        return true;
      },
      NoEffect,
      [](const TrackFeatureLayout& f, TrackFeatureOutput& out) {
        Json node = FromTemplate(f, out, f.entry.value("overrides", Json::object()));
        const float lift = f.entry.value("lift", 0.0f);
        node["position"] = Vec(f.position + Vec3{0.0f, lift, 0.0f});
        // The entry's heading is added to the track's: on a part heading 90, a feature with
        // heading 45 stands at 135.
        node["rotation"] = Json::array({0.0f, f.pose.heading + f.entry.value("heading", 0.0f), 0.0f});
        out.trackChildren.push_back(std::move(node));
      }};
  return kind;
}

// Names appear in table order, so the message follows the order in which BuildKinds adds them.
std::string TrackFeatureKindList() {
  std::string list;
  for (const TrackFeatureKind& k : Kinds()) list += (list.empty() ? "" : ", ") + k.name;
  return list;
}

}  // namespace rs
