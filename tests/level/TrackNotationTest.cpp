/*
 * Checks how a track written as a JSON list of parts turns into a laid-out track and then into
 * scene nodes. Parse fills a TrackLayout or an error text, Expand rewrites the level document
 * itself, and ReadKit reads the settings that both take as a TrackKit. Most tests wrap a track
 * with LevelDoc, run one of these steps and look at the poses, spans or nodes that come out.
 * Expand removes the "track" key it reads, so a test that needs both steps on one document calls
 * Parse first. The last two tests go through real files in a temporary folder, which they remove
 * at the end.
 */
#include "game/GameBootstrap.h"
#include "level/LevelComponents.h"
#include "level/TrackNotation.h"
#include "platform/data/ContentLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

namespace rs::test {
namespace {

using Json = nlohmann::json;

// The smallest level document these tests need: an object with one LevelController, and the track
// beside it. The object's name, "L", is the root of the node paths expected further down, such as
// "/L/track", so renaming it breaks those checks.
Json LevelDoc(const Json& track) {
  return Json{{"object", {{"name", "L"}, {"components", Json::array({Json{{"type", "LevelController"}}})}}},
              {"track", track}};
}

// Maps only the coin template and leaves the rest of the kit at its defaults. Tests without coins
// pass a plain TrackKit{} instead.
TrackKit CoinKit() {
  TrackKit kit;
  kit.templates = Json{{"coin", "templates/coins/coin.json"}};
  return kit;
}

// Parses a track that must be refused and hands back the error text. The layout and the string are
// new on each call, so one case cannot pass on the message of another.
std::string ParseError(const std::string& trackText) {
  RegisterGameComponents();  // features are checked against the components of the build
  TrackLayout layout;
  std::string error;
  // EXPECT rather than ASSERT: a track that is wrongly accepted is reported with its text, and the
  // function can still return, which an ASSERT in a non-void function would not allow.
  EXPECT_FALSE(TrackNotation::Parse(CoinKit(), "f.json", LevelDoc(Json::parse(trackText)), layout, error))
      << trackText;
  return error;
}

// Each row holds one fault and the message it must give. Parts and features are counted from 0 in
// the messages. Several rows end with a level straight, so that the rule about a level last part
// cannot answer in place of the rule under test.
TEST(TrackNotationTest, FaultsNameTheFileThePartAndTheField) {
  struct Case {
    const char* track;
    const char* message;
  };
  // Some rows turn on a sum. A hole at 3 with length 9 would end at 12 on a part of length 10,
  // while a barrier at 12 is already past that end by itself. The coin grid row puts a curve of 30
  // degrees first, so the straight after it runs along neither world axis.
  const Case cases[] = {
      {R"({"kind": "straight"})", "f.json: track: expected a list of 1 to 200 parts"},
      {R"([{"kind": "straight", "length": 10}, 3])", "f.json: track[1]: expected an object, got 3"},
      {R"([{"kind": "straight", "length": 10}, {"kind": "straight", "length": "long"}])",
       "f.json: track[1]: length: expected a number from 1 to 400, got \"long\""},
      {R"([{"kind": "straight", "lenght": 10}])", "f.json: track[0]: lenght: unknown field"},
      {R"([{"kind": "spiral", "length": 10}])", "f.json: track[0]: kind: \"spiral\" is not one of straight, curve, piece"},
      {R"([{"kind": "curve", "angle": 90}])", "f.json: track[0]: radius: missing"},
      {R"([{"kind": "straight", "length": 10, "angle": 30}])", "f.json: track[0]: angle: a straight part does not turn"},
      {R"([{"kind": "straight", "length": 10, "slope": -0.1}])",
       "f.json: track[0]: slope: the last part must be level"},
      {R"([{"kind": "straight", "length": 10, "features": [{"type": "barrier", "at": 3, "lane": 9}]}])",
       "f.json: track[0]: features[0].lane: expected a number from -2.5 to 2.5, got 9"},
      {R"([{"kind": "straight", "length": 10}, {"kind": "straight", "length": 10,
           "features": [{"type": "barrier", "at": 3}, {"type": "barrier", "at": 12}]}])",
       "f.json: track[1]: features[1].at: expected a number from 0 to 10, got 12"},
      {R"([{"kind": "straight", "length": 10, "features": [{"type": "barrier", "at": 3, "count": 5}]}])",
       "f.json: track[0]: features[0].count: expected an integer from 1 to 3, got 5"},
      {R"([{"kind": "straight", "length": 10, "features": [{"type": "hole", "at": 3}]}])",
       "f.json: track[0]: features[0].length: missing"},
      {R"([{"kind": "straight", "length": 10, "features": [{"type": "hole", "at": 3, "length": 9}]}])",
       "f.json: track[0]: features[0].length: reaches past the end of the part"},
      {R"([{"kind": "straight", "length": 10, "features": [{"type": "coins", "count": 4}, {"type": "hole", "at": 3, "length": 4}]}])",
       "f.json: track[0]: features[0].type: a row of coins runs the whole part, over the hole of features[1] too"},
      {R"([{"kind": "straight", "length": 10, "features": [{"type": "teleporter", "at": 3}]}])",
       "f.json: track[0]: features[0].type: \"teleporter\" is not a feature type"},
      {R"([{"kind": "straight", "length": 10, "features": [{"at": 3}]}])", "f.json: track[0]: features[0].type: missing"},
      {R"([{"kind": "piece", "length": 10}])", "f.json: track[0]: template: missing"},
      {R"([{"kind": "curve", "angle": 90, "radius": 10, "slope": -0.1, "features": [{"type": "coins", "count": 5}]},
           {"kind": "straight", "length": 10}])",
       "f.json: track[0]: features[0].type: coins round a curve need a level curve"},
      {R"([{"kind": "curve", "angle": 30, "radius": 10}, {"kind": "straight", "length": 10,
           "features": [{"type": "coinGrid", "at": 1, "length": 4}]}])",
       "f.json: track[1]: features[0].type: a coin grid needs a straight part that runs along a world axis"},
      {R"([{"kind": "straight", "length": 10, "slope": -0.1}, {"kind": "piece", "template": "a.json", "length": 4}])",
       "f.json: track[1]: kind: the part before a piece must end level"},
      {R"([{"kind": "straight", "length": 10, "smoothing": false}])", "f.json: track[0]: smoothing: only a curve is smoothed"},
      {R"([{"kind": "curve", "angle": 30, "radius": 10, "smoothing": 1}, {"kind": "straight", "length": 10}])",
       "f.json: track[0]: smoothing: expected true or false, got 1"},
      {R"([{"kind": "straight", "length": 10, "rise": 4}])", "f.json: track[0]: rise: only a part of kind \"piece\""},
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.track);
    // Looks for the message anywhere in the error, so text before or after it is allowed. A
    // mismatch prints the track and the whole error, and the loop goes on to the next row.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.track << "\n  gave: " << error;
  }
}

TEST(TrackNotationTest, PartsFollowEachOtherEndToEnd) {
  const Json track = Json::parse(R"([
    {"kind": "straight", "length": 12, "slope": -0.1},
    {"kind": "curve", "angle": 90, "radius": 10, "slope": -0.05},
    {"kind": "curve", "angle": -45, "radius": 20},
    {"kind": "straight", "length": 8}])");
  TrackLayout layout;
  std::string error;
  ASSERT_TRUE(TrackNotation::Parse(TrackKit{}, "f.json", LevelDoc(track), layout, error)) << error;
  // Must stop the test on failure, since the lines below index parts up to 3.
  ASSERT_EQ(layout.parts.size(), 4u);
  // Starts at 1 because each part is compared with the one before it. Equal grades at a join mean
  // that a change of slope, here -0.1 to -0.05 to level, is taken up inside a part and not as a
  // kink between two.
  for (size_t i = 1; i < layout.parts.size(); ++i) {
    const TrackPose& before = layout.parts[i - 1].end;
    const TrackPose& after = layout.parts[i].start;
    EXPECT_LT(glm::length(before.position - after.position), 1e-4f) << "join " << i;
    EXPECT_FLOAT_EQ(before.heading, after.heading) << "join " << i;
    EXPECT_FLOAT_EQ(before.grade, after.grade) << "join " << i;
  }
  // A right turn of 90 degrees on a radius of 10 from (0, _, 12) heading +Z ends at (10, _, 22) heading +X.
  EXPECT_NEAR(layout.parts[1].end.position.x, 10.0f, 1e-3f);
  EXPECT_NEAR(layout.parts[1].end.position.z, 22.0f, 1e-3f);
  EXPECT_FLOAT_EQ(layout.parts[1].end.heading, 90.0f);
  // Positive angles turn right and negative ones left, so 90 - 45 leaves a heading of 45, which
  // the last straight keeps.
  EXPECT_FLOAT_EQ(layout.parts[3].end.heading, 45.0f);
  // The track only goes down, and the drop point is above the first part.
  EXPECT_LT(layout.parts[3].end.position.y, layout.parts[0].start.position.y - 1.0f);
  EXPECT_GT(layout.drop.position.y, layout.parts[0].start.position.y);
  // An arc counts as radius times angle in radians: 10 * pi/2 and 20 * pi/4 are both about 15.71,
  // so the total is 12 + 15.71 + 15.71 + 8, about 51.42. The slopes add nothing, because lengths
  // are measured on the ground plan.
  EXPECT_NEAR(layout.length, 12.0f + 10.0f * 3.14159265f / 2.0f + 20.0f * 3.14159265f / 4.0f + 8.0f, 1e-3f);
}

TEST(TrackNotationTest, UncutPartsShareOneColliderAndAPieceSplitsIt) {
  const Json track = Json::parse(R"([
    {"kind": "straight", "length": 10, "slope": -0.1},
    {"kind": "curve", "angle": 60, "radius": 12},
    {"kind": "piece", "template": "templates/tracks/straight.json", "length": 10},
    {"kind": "straight", "length": 10, "features": [{"type": "barrier", "at": 4, "lane": 1, "width": 2}]}])");
  Json doc = LevelDoc(track);
  std::string error;
  // Works on the document in place: the part list goes in under "track" and comes out as child
  // nodes of the object.
  ASSERT_TRUE(TrackNotation::Expand(TrackKit{}, "f.json", doc, error)) << error;
  EXPECT_FALSE(doc.contains("track"));
  const Json& children = doc["object"]["children"];
  // Returns a copy, or a null value when no child has the name. Indexing that null copy with
  // "children" gives another null of size 0, so a missing node fails the size check below instead
  // of crashing.
  const auto child = [&](const char* name) {
    for (const Json& c : children) {
      if (c.value("name", "") == name) return c;
    }
    return Json();
  };
  const Json runs = child("surface")["children"];
  // The piece brings its own surface from a template, so it ends the run before it: parts 0 and 1
  // share the first collider and part 3 has the second.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["components"][1]["pieces"].size(), 2u);
  // Still one piece although the part carries a barrier: an obstacle standing on the surface does
  // not cut it.
  EXPECT_EQ(runs[1]["components"][1]["pieces"].size(), 1u);
  const Json trackNode = child("track");
  std::vector<std::string> names;
  for (const Json& c : trackNode["children"]) names.push_back(c.value("name", ""));
  // Fixes both names and order. A part is "p", its two-digit index and its kind; a feature follows
  // its part and adds its type and its index within that part; "end" closes the list.
  EXPECT_EQ(names, (std::vector<std::string>{"p00_straight", "p01_curve", "p02_piece", "p03_straight",
                                             "p03_barrier0", "end"}));
  EXPECT_EQ(trackNode["children"][2]["instance"], "templates/tracks/straight.json");
  const Json& controller = doc["object"]["components"][0];
  // The controller finds the generated nodes by path from the level's root, so these strings must
  // change together with the node names.
  EXPECT_EQ(controller["ballDropPosition"], "/L/drop");
  EXPECT_EQ(controller["trackParts"], "/L/track");
}

// What the kit's templates make of the features: a hole leaves the surface open with nothing in
// it, a step lifts the surface after it, a barrier across the track is the kit's barrier of its
// height while a narrow one is a plain wall, and scenery may stand well beside the track.
TEST(TrackNotationTest, KitTemplatesHolesAndSceneryBesideTheTrack) {
  RegisterGameComponents();
  TrackKit kit;
  // The {n} in a path is filled from the feature: a step of height 2 asks for step_2.json and a
  // barrier of count 3 for barrier_3.json, as checked below.
  kit.templates = Json{{"coin", "templates/coins/coin.json"},
                       {"barrier", "templates/features/barrier_{n}.json"},
                       {"step", "templates/features/step_{n}.json"},
                       {"rotator", "templates/scenery/rotator.json"}};
  Json doc = LevelDoc(Json::parse(R"([
    {"kind": "straight", "length": 40, "features": [
      {"type": "hole", "at": 4, "length": 6},
      {"type": "step", "at": 16, "height": 2},
      {"type": "barrier", "at": 22, "count": 3},
      {"type": "barrier", "at": 28, "count": 1, "lane": 1.5, "width": 1},
      {"type": "rotator", "at": 34, "lane": -12}]}])"));
  TrackLayout layout;
  std::string error;
  // Comes before Expand on the same document, because Expand takes the "track" key away.
  ASSERT_TRUE(TrackNotation::Parse(kit, "f.json", doc, layout, error)) << error;
  const TrackPartLayout& part = layout.parts[0];
  // The hole covers 4 to 10 and the step lifts the surface at 16, which leaves the stretches 0 to
  // 4, 10 to 16 and 16 to 40.
  ASSERT_EQ(part.spans.size(), 3u) << "the hole and the step each start a new stretch of surface";
  EXPECT_FLOAT_EQ(part.spans[1].at, 10.0f) << "the surface resumes after the hole";
  // The part is level, so the whole difference in height between the two stretches is the step's 2
  // units.
  EXPECT_NEAR(part.spans[2].start.position.y - part.spans[1].start.position.y, 2.0f, 1e-4f);
  EXPECT_NE(part.spans[0].run, part.spans[1].run) << "no collider bridges the hole";

  ASSERT_TRUE(TrackNotation::Expand(kit, "f.json", doc, error)) << error;
  // Indexing this map with an unknown name adds a null entry, so the test for an absent node uses
  // count instead.
  std::map<std::string, Json> byName;
  for (const Json& c : doc["object"]["children"]) {
    if (c.value("name", "") != "track") continue;
    for (const Json& child : c["children"]) byName[child.value("name", "")] = child;
  }
  EXPECT_EQ(byName.count("p00_hole0"), 0u) << "a hole places nothing";
  // The number in a name is the feature's place in the list, whatever its type. The hole takes 0
  // without making a node, so the step is 1 and the barriers are 2 and 3.
  EXPECT_EQ(byName["p00_step1"]["instance"], "templates/features/step_2.json");
  EXPECT_EQ(byName["p00_barrier2"]["instance"], "templates/features/barrier_3.json");
  EXPECT_FALSE(byName["p00_barrier3"].contains("instance")) << "a narrow wall is not a squeezed template";
  // Also proves that the node exists, since a missing one would pass the check for no "instance"
  // above.
  EXPECT_EQ(byName["p00_barrier3"]["tag"], "RotatorBarrier1");
  EXPECT_EQ(byName["p00_rotator4"]["instance"], "templates/scenery/rotator.json");
  // The track runs along +Z from x = 0, so a lane of -12 comes out directly as x = -12.
  EXPECT_NEAR(byName["p00_rotator4"]["position"][0].get<float>(), -12.0f, 1e-4f);

  // Only templates may stand off the track: a pickup out there could never be taken.
  kit.templates["pickup"] = "templates/features/pickup.json";
  const Json offTrack = LevelDoc(Json::parse(R"([
    {"kind": "straight", "length": 10, "features": [{"type": "pickup", "at": 3, "lane": -12, "item": "BallRed"}]}])"));
  // The kit now has a pickup template, so a missing template cannot be the reason for the refusal
  // and the lane range has to be.
  EXPECT_FALSE(TrackNotation::Parse(kit, "f.json", offTrack, layout, error));
  EXPECT_NE(error.find("features[0].lane: expected a number from -2.5 to 2.5"), std::string::npos) << error;
}

// A hole that runs to the end of its part, or over all of it, leaves the next part where the part
// ends: beyond the hole, with no surface of its own in between.
TEST(TrackNotationTest, AHoleToThePartsEndLeavesTheNextPartBeyondIt) {
  // How many stretches of surface must be left on a part of length 10. A hole from 4 to 10 leaves
  // the one before it, 0 to 4; a hole from 0 to 10 leaves none.
  const struct {
    const char* features;
    size_t spans;
  } cases[] = {{R"([{"type": "hole", "at": 4, "length": 6}])", 1u}, {R"([{"type": "hole", "at": 0, "length": 10}])", 0u}};
  for (const auto& c : cases) {
    const Json track = Json::parse(std::string(R"([{"kind": "straight", "length": 10, "features": )") + c.features +
                                   R"(}, {"kind": "straight", "length": 8}])");
    TrackLayout layout;
    std::string error;
    ASSERT_TRUE(TrackNotation::Parse(TrackKit{}, "f.json", LevelDoc(track), layout, error)) << error;
    ASSERT_EQ(layout.parts.size(), 2u);
    EXPECT_EQ(layout.parts[0].spans.size(), c.spans) << c.features;
    // A hole takes away surface but not length: the next part starts at z = 10 in both cases.
    EXPECT_NEAR(layout.parts[1].start.position.z, 10.0f, 1e-4f) << c.features;
    // The next part has surface from its very start, so the gap ends exactly at the join.
    EXPECT_NEAR(layout.parts[1].spans.front().start.position.z, 10.0f, 1e-4f) << c.features;
  }
  // A curve may be all hole too; its smoother's boundaries still find their places.
  Json doc = LevelDoc(Json::parse(R"([{"kind": "curve", "angle": 30, "radius": 10,
    "features": [{"type": "hole", "at": 0, "length": 5.23595}]}, {"kind": "straight", "length": 8}])"));
  std::string error;
  // The arc is 10 * pi/6, about 5.235988. The hole's 5.23595 stays just under that, so it is not
  // refused for reaching past the end, yet leaves practically no surface.
  EXPECT_TRUE(TrackNotation::Expand(TrackKit{}, "f.json", doc, error)) << error;
}

// An elevator's piece lifts the track after it; the parts around it keep their own colliders.
TEST(TrackNotationTest, APieceThatRisesLiftsTheTrackAfterIt) {
  const Json track = Json::parse(R"([
    {"kind": "straight", "length": 10},
    {"kind": "piece", "template": "templates/features/elevator.json", "length": 4, "origin": 2, "rise": 4},
    {"kind": "straight", "length": 10}])");
  TrackLayout layout;
  std::string error;
  ASSERT_TRUE(TrackNotation::Parse(TrackKit{}, "f.json", LevelDoc(track), layout, error)) << error;
  const float base = layout.parts[0].end.position.y;
  // The piece begins at the height of the part before it; its rise of 4 shows only from the next
  // part on.
  EXPECT_FLOAT_EQ(layout.parts[1].start.position.y, base);
  EXPECT_FLOAT_EQ(layout.parts[2].start.position.y, base + 4.0f);
  // 10 for the first straight plus 4 for the piece. The rise does not add to the distance along
  // the ground.
  EXPECT_FLOAT_EQ(layout.parts[2].start.position.z, 14.0f);
  EXPECT_FLOAT_EQ(layout.highestSurface, base + 4.0f);
  // One run on each side of the piece, which has none of its own.
  EXPECT_EQ(layout.runs, 2);
}

// Coins on a sloped part are dropped onto its surface collider; on a level straight they follow
// the line; round a curve they follow the arc.
TEST(TrackNotationTest, CoinRowsFollowTheShapeOfTheirPart) {
  RegisterGameComponents();
  Json doc = LevelDoc(Json::parse(R"([
    {"kind": "straight", "length": 10, "slope": -0.1, "features": [{"type": "coins", "count": 4}]},
    {"kind": "straight", "length": 10, "transition": 0, "features": [{"type": "coins", "count": 4}]},
    {"kind": "curve", "angle": -90, "radius": 10, "features": [{"type": "coins", "count": 4, "pattern": "ZigZag"}]},
    {"kind": "straight", "length": 10}])"));
  std::string error;
  ASSERT_TRUE(TrackNotation::Expand(CoinKit(), "f.json", doc, error)) << error;
  // Filled in track order, so indices 0 to 2 below match the first three parts; the last straight
  // has no coins.
  std::vector<Json> generators;
  for (const Json& c : doc["object"]["children"]) {
    if (c.value("name", "") != "track") continue;
    for (const Json& part : c["children"]) {
      // Not every node has components, so the empty array stands in and such nodes are passed
      // over.
      for (const Json& component : part.value("components", Json::array())) {
        if (component.value("type", "") == "TrackCoinGeneratorController") generators.push_back(component);
      }
    }
  }
  ASSERT_EQ(generators.size(), 3u);
  EXPECT_EQ(generators[0]["trackPartType"], "Hill");
  // The first three parts are uncut and form one run, so the slope's coins are dropped onto run0,
  // the collider it shares with the parts after it.
  EXPECT_EQ(generators[0]["hillCollider"], "/L/surface/run0");
  EXPECT_EQ(generators[1]["trackPartType"], "Straight");
  EXPECT_EQ(generators[2]["trackPartType"], "Curve");
  // The angle of -90 is a left turn; the generator gets the direction as a flag.
  EXPECT_EQ(generators[2]["isLeftTurn"], true);
  EXPECT_EQ(generators[2]["generationPattern"], "ZigZag");
}

// Finds a child by name without copying it. The result points into `list`, so the document must
// outlive it and stay unchanged. When nothing matches, it refers to a shared null value, which
// callers test with is_null before they index it.
const Json& Named(const Json& list, const std::string& name) {
  static const Json none;
  if (!list.is_array()) return none;
  for (const Json& c : list) {
    if (c.value("name", "") == name) return c;
  }
  return none;
}
// The same kind of lookup by component type: the first match, or the shared null for a node that
// has no components or is itself null. That lets it be wrapped round Named without a check in
// between.
const Json& Component(const Json& node, const std::string& type) {
  static const Json none;
  if (!node.contains("components")) return none;
  for (const Json& c : node["components"]) {
    if (c.value("type", "") == type) return c;
  }
  return none;
}
Vec3 Position(const Json& node) { return Vec3{node["position"][0], node["position"][1], node["position"][2]}; }

// Every curve carries a smoother with a boundary half a unit inside each end; a long enough one
// also puts the body back on the centre line at its exit, heading along the curve's end.
TEST(TrackNotationTest, CurvesCarryASmootherBetweenTwoBoundaries) {
  Json doc = LevelDoc(Json::parse(R"([
    {"kind": "straight", "length": 10},
    {"kind": "curve", "angle": 90, "radius": 10},
    {"kind": "curve", "angle": 10, "radius": 10},
    {"kind": "curve", "angle": -30, "radius": 12, "smoothing": false},
    {"kind": "straight", "length": 10}])"));
  std::string error;
  ASSERT_TRUE(TrackNotation::Expand(TrackKit{}, "f.json", doc, error)) << error;
  const Json& parts = Named(doc["object"]["children"], "track")["children"];
  // Only curves get a smoother. Named would give null for a missing straight as well, and
  // Component passes that on as null.
  EXPECT_TRUE(Component(Named(parts, "p00_straight"), "CurveSmootherController").is_null());

  struct Case {
    const char* part;
    bool smoothed;  // long enough and not switched off: recentred at the exit too
  };
  // The arcs are 15.71, 1.75 and 6.28 long. The second is too short to be smoothed, and the third
  // is switched off in its own entry.
  for (const Case& c : {Case{"p01_curve", true}, Case{"p02_curve", false}, Case{"p03_curve", false}}) {
    SCOPED_TRACE(c.part);
    const Json& part = Named(parts, c.part);
    const Json& smoother = Component(part, "CurveSmootherController");
    ASSERT_FALSE(smoother.is_null());
    // The smoother and both its boundaries are there even when smoothing is off; the flag and the
    // two exit nodes are what change.
    EXPECT_EQ(smoother["enableSmoothing"], c.smoothed);
    EXPECT_FLOAT_EQ(smoother["playerPositionHeight"].get<float>(), 0.45f);
    for (const char* end : {"curveStart", "curveEnd"}) {
      const Json& boundary = Named(part["children"], end);
      // Each boundary names its curve by path, so the trigger reports to the smoother of its own
      // part.
      EXPECT_EQ(Component(boundary, "CurveBoundaryTriggerController")["parentCurveSmoother"],
                std::string("/L/track/") + c.part);
      EXPECT_EQ(Component(boundary, "BoxCollider")["isTrigger"], true);
    }
    // Both sides are true or false together: the exit nodes must be present on the smoothed curve
    // and absent from the other two.
    EXPECT_EQ(Named(part["children"], "exitCentre").is_null(), !c.smoothed);
    EXPECT_EQ(Named(part["children"], "exitCourse").is_null(), !c.smoothed);
  }
  const Json& arch = Named(parts, "p01_curve");
  const Vec3 centre = Position(Named(arch["children"], "archCenterPoint"));
  const Vec3 start = Position(Named(arch["children"], "curveStart"));
  const Vec3 end = Position(Named(arch["children"], "curveEnd"));
  // Ten units from the centre is the curve's radius, so the boundaries sit on the centre line and
  // not on a straight line between the ends.
  EXPECT_NEAR(glm::length(start - centre), 10.0f, 1e-3f);
  EXPECT_NEAR(glm::length(end - centre), 10.0f, 1e-3f);
  // The half unit is measured along the arc. The straight distance is 20 * sin(0.025), about
  // 0.49995, well within the tolerance.
  EXPECT_NEAR(glm::length(start - Position(Named(arch["children"], "startingPoint"))), 0.5f, 1e-3f);
  EXPECT_NEAR(glm::length(end - Position(Named(arch["children"], "endingpoint"))), 0.5f, 1e-3f);
  const Json& course = Named(arch["children"], "exitCourse");
  // With "None" the corrector turns the body's course and leaves its speed alone.
  EXPECT_EQ(Component(course, "DirectionCorrectionController")["speedAdjustMode"], "None");
  // The corrector stands half a unit (2.86 degrees at radius 10) before the end it sends the body along.
  EXPECT_NEAR(Named(course["children"], "direction")["rotation"][1].get<float>(), 0.5f / 10.0f * 180.0f / 3.14159265f,
              1e-3f);
  const Json& corrector = Component(Named(arch["children"], "exitCentre"), "PositionCorrectionController");
  EXPECT_EQ(corrector["correctX"], true);
  EXPECT_EQ(corrector["correctZ"], true);
  // Height is left out of the correction. The key may be absent, which counts as false here.
  EXPECT_EQ(corrector.value("correctY", false), false);
}

TEST(TrackNotationTest, TheKitsCurveSmoothingIsReadAndChecked) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("rs_kit_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  // Writes the text and reads it back as a kit. The stream is a temporary that closes at the end
  // of its statement, so the text is on disk before ReadKit opens the file. Each call overwrites
  // the text of the last.
  const auto read = [&](const char* text, TrackKit& kit, std::string& error) {
    std::ofstream((dir / "kit.json").string()) << text;
    return TrackNotation::ReadKit((dir / "kit.json").string(), "kit.json", kit, error);
  };
  TrackKit kit;
  std::string error;
  ASSERT_TRUE(read(R"({"curveSmoothing": {"shortestArc": 6, "recentreAtExit": false}})", kit, error)) << error;
  EXPECT_FLOAT_EQ(kit.curveSmoothing.shortestArc, 6.0f);
  EXPECT_FALSE(kit.curveSmoothing.recentreAtExit);
  // The text does not mention this field, so it keeps its default: a partial entry changes only
  // what it names.
  EXPECT_TRUE(kit.curveSmoothing.enabled);
  const std::pair<const char*, const char*> faults[] = {
      {R"({"curveSmoothing": {"shortestArc": -1}})", "kit.json: kit: curveSmoothing.shortestArc: expected a number from 0 to 50"},
      {R"({"curveSmoothing": {"enable": true}})", "kit.json: kit: curveSmoothing.enable: unknown field"},
      {R"({"curveSmoothing": true})", "kit.json: kit: curveSmoothing: expected an object"},
  };
  for (const auto& [text, message] : faults) {
    // A new kit for each text, so no setting from an earlier one is carried over.
    TrackKit faulty;
    EXPECT_FALSE(read(text, faulty, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

// A designer's mistake in a level file stops the load with the file, the part and the field.
TEST(TrackNotationTest, TheLoaderNamesTheLevelFileOfAFault) {
  RegisterLevelComponents();
  // The inner folder has to be called "content", because the message checked below contains
  // "content/levels/bad.json".
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("rs_notation_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())) / "content";
  std::filesystem::create_directories(root / "levels");
  std::filesystem::create_directories(root / "tracks");
  std::ofstream(root / "tracks/kit.json") << R"({"trackWidth": 5})";
  // The first part is sound, so the error must point at index 1 and not simply at the start of the
  // track. The lane is a word where a number belongs.
  std::ofstream(root / "levels/bad.json") << LevelDoc(Json::parse(R"([
    {"kind": "straight", "length": 20},
    {"kind": "straight", "length": 20, "features": [{"type": "barrier", "at": 5, "lane": "left"}]}])")).dump();
  ContentLibrary library(root.string());
  std::string error;
  // A failed load gives no template and explains itself through `error`.
  EXPECT_EQ(library.LoadTemplate("levels/bad.json", error), nullptr);
  EXPECT_NE(error.find("content/levels/bad.json: track[1]: features[0].lane: expected a number"), std::string::npos)
      << error;
  // Removes the folder above "content" too, so nothing of the test's tree stays behind.
  std::filesystem::remove_all(root.parent_path());
}

}  // namespace
}  // namespace rs::test
