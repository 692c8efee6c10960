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

Json LevelDoc(const Json& track) {
  return Json{{"object", {{"name", "L"}, {"components", Json::array({Json{{"type", "LevelController"}}})}}},
              {"track", track}};
}

TrackKit CoinKit() {
  TrackKit kit;
  kit.templates = Json{{"coin", "templates/coins/coin.json"}};
  return kit;
}

std::string ParseError(const std::string& trackText) {
  RegisterGameComponents();  // features are checked against the components of the build
  TrackLayout layout;
  std::string error;
  EXPECT_FALSE(TrackNotation::Parse(CoinKit(), "f.json", LevelDoc(Json::parse(trackText)), layout, error))
      << trackText;
  return error;
}

TEST(TrackNotationTest, FaultsNameTheFileThePartAndTheField) {
  struct Case {
    const char* track;
    const char* message;
  };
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
  };
  for (const Case& c : cases) {
    const std::string error = ParseError(c.track);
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
  ASSERT_EQ(layout.parts.size(), 4u);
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
  EXPECT_FLOAT_EQ(layout.parts[3].end.heading, 45.0f);
  // The track only goes down, and the drop point is above the first part.
  EXPECT_LT(layout.parts[3].end.position.y, layout.parts[0].start.position.y - 1.0f);
  EXPECT_GT(layout.drop.position.y, layout.parts[0].start.position.y);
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
  ASSERT_TRUE(TrackNotation::Expand(TrackKit{}, "f.json", doc, error)) << error;
  EXPECT_FALSE(doc.contains("track"));
  const Json& children = doc["object"]["children"];
  const auto child = [&](const char* name) {
    for (const Json& c : children) {
      if (c.value("name", "") == name) return c;
    }
    return Json();
  };
  const Json runs = child("surface")["children"];
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["components"][1]["pieces"].size(), 2u);
  EXPECT_EQ(runs[1]["components"][1]["pieces"].size(), 1u);
  const Json trackNode = child("track");
  std::vector<std::string> names;
  for (const Json& c : trackNode["children"]) names.push_back(c.value("name", ""));
  EXPECT_EQ(names, (std::vector<std::string>{"p00_straight", "p01_curve", "p02_piece", "p03_straight",
                                             "p03_barrier0", "end"}));
  EXPECT_EQ(trackNode["children"][2]["instance"], "templates/tracks/straight.json");
  const Json& controller = doc["object"]["components"][0];
  EXPECT_EQ(controller["ballDropPosition"], "/L/drop");
  EXPECT_EQ(controller["trackParts"], "/L/track");
}

// What the kit's templates make of the features: a hole leaves the surface open with nothing in
// it, a step lifts the surface after it, a barrier across the track is the kit's barrier of its
// height while a narrow one is a plain wall, and scenery may stand well beside the track.
TEST(TrackNotationTest, KitTemplatesHolesAndSceneryBesideTheTrack) {
  RegisterGameComponents();
  TrackKit kit;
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
  ASSERT_TRUE(TrackNotation::Parse(kit, "f.json", doc, layout, error)) << error;
  const TrackPartLayout& part = layout.parts[0];
  ASSERT_EQ(part.spans.size(), 3u) << "the hole and the step each start a new stretch of surface";
  EXPECT_FLOAT_EQ(part.spans[1].at, 10.0f) << "the surface resumes after the hole";
  EXPECT_NEAR(part.spans[2].start.position.y - part.spans[1].start.position.y, 2.0f, 1e-4f);
  EXPECT_NE(part.spans[0].run, part.spans[1].run) << "no collider bridges the hole";

  ASSERT_TRUE(TrackNotation::Expand(kit, "f.json", doc, error)) << error;
  std::map<std::string, Json> byName;
  for (const Json& c : doc["object"]["children"]) {
    if (c.value("name", "") != "track") continue;
    for (const Json& child : c["children"]) byName[child.value("name", "")] = child;
  }
  EXPECT_EQ(byName.count("p00_hole0"), 0u) << "a hole places nothing";
  EXPECT_EQ(byName["p00_step1"]["instance"], "templates/features/step_2.json");
  EXPECT_EQ(byName["p00_barrier2"]["instance"], "templates/features/barrier_3.json");
  EXPECT_FALSE(byName["p00_barrier3"].contains("instance")) << "a narrow wall is not a squeezed template";
  EXPECT_EQ(byName["p00_barrier3"]["tag"], "RotatorBarrier1");
  EXPECT_EQ(byName["p00_rotator4"]["instance"], "templates/scenery/rotator.json");
  EXPECT_NEAR(byName["p00_rotator4"]["position"][0].get<float>(), -12.0f, 1e-4f);

  // Only templates may stand off the track: a pickup out there could never be taken.
  kit.templates["pickup"] = "templates/features/pickup.json";
  const Json offTrack = LevelDoc(Json::parse(R"([
    {"kind": "straight", "length": 10, "features": [{"type": "pickup", "at": 3, "lane": -12, "item": "BallRed"}]}])"));
  EXPECT_FALSE(TrackNotation::Parse(kit, "f.json", offTrack, layout, error));
  EXPECT_NE(error.find("features[0].lane: expected a number from -2.5 to 2.5"), std::string::npos) << error;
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
  std::vector<Json> generators;
  for (const Json& c : doc["object"]["children"]) {
    if (c.value("name", "") != "track") continue;
    for (const Json& part : c["children"]) {
      for (const Json& component : part.value("components", Json::array())) {
        if (component.value("type", "") == "TrackCoinGeneratorController") generators.push_back(component);
      }
    }
  }
  ASSERT_EQ(generators.size(), 3u);
  EXPECT_EQ(generators[0]["trackPartType"], "Hill");
  EXPECT_EQ(generators[0]["hillCollider"], "/L/surface/run0");
  EXPECT_EQ(generators[1]["trackPartType"], "Straight");
  EXPECT_EQ(generators[2]["trackPartType"], "Curve");
  EXPECT_EQ(generators[2]["isLeftTurn"], true);
  EXPECT_EQ(generators[2]["generationPattern"], "ZigZag");
}

// A designer's mistake in a level file stops the load with the file, the part and the field.
TEST(TrackNotationTest, TheLoaderNamesTheLevelFileOfAFault) {
  RegisterLevelComponents();
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("rs_notation_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())) / "content";
  std::filesystem::create_directories(root / "levels");
  std::filesystem::create_directories(root / "tracks");
  std::ofstream(root / "tracks/kit.json") << R"({"trackWidth": 5})";
  std::ofstream(root / "levels/bad.json") << LevelDoc(Json::parse(R"([
    {"kind": "straight", "length": 20},
    {"kind": "straight", "length": 20, "features": [{"type": "barrier", "at": 5, "lane": "left"}]}])")).dump();
  ContentLibrary library(root.string());
  std::string error;
  EXPECT_EQ(library.LoadTemplate("levels/bad.json", error), nullptr);
  EXPECT_NE(error.find("content/levels/bad.json: track[1]: features[0].lane: expected a number"), std::string::npos)
      << error;
  std::filesystem::remove_all(root.parent_path());
}

}  // namespace
}  // namespace rs::test
