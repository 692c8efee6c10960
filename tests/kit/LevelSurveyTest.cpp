/*
 * Checks the survey that vets laid-out tracks and sums them up for a report. The layout tests
 * parse short JSON tracks through the notation parser, so the survey sees the same layout type a
 * level gives, and then read the problem strings or figures it returns. The last test reads the
 * level list from the content folder instead, which `ROLLSTACK_CONTENT` can point elsewhere.
 */
#include "kit/LevelSurvey.h"
#include "level/TrackNotation.h"
#include "platform/data/ContentLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace rs::test {
namespace {

using Json = nlohmann::json;

// Wraps a bare track array in the smallest document the parser takes. The label "l.json" is what
// later shows up at the front of each expected problem text.
TrackLayout Lay(const char* track, const char* start = R"({"position": [0, 4, 0]})") {
  const Json doc = Json{{"object", {{"name", "L"}}}, {"start", Json::parse(start)}, {"track", Json::parse(track)}};
  TrackLayout layout;
  std::string error;
  EXPECT_TRUE(TrackNotation::Parse(TrackKit{}, "l.json", doc, layout, error)) << error;
  return layout;
}

TEST(LevelSurveyTest, WaterMustLieBelowEveryTrackSurface) {
  const TrackLayout layout = Lay(R"([{"kind": "straight", "length": 20},
                                     {"kind": "straight", "length": 40, "slope": -0.2},
                                     {"kind": "straight", "length": 10}])");
  std::vector<std::string> problems;
  // The same list goes through both calls, so the single problem found below must come from the
  // second one, with water.
  LevelSurvey::CheckLayout(layout, TrackKit{}, false, -3.2f, problems);
  EXPECT_TRUE(problems.empty()) << "a level without water may go as deep as it likes";
  LevelSurvey::CheckLayout(layout, TrackKit{}, true, -3.2f, problems);
  // From height 4, the 40 long part sloping at -0.2 drops by about 8 and ends near -4, under water
  // at -3.2. The level part after it lies just as low, yet only one problem is expected, naming
  // track[1].
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("l.json: track[1]: its surface"), std::string::npos) << problems[0];
}

TEST(LevelSurveyTest, PickupsOutOfTheBallsReachAreReported) {
  TrackKit kit;
  kit.steeringReach = 1.0f;
  kit.touchRadius = 0.5f;
  // Barriers may stand anywhere; a thing to pick up must be within 1.5 of the centre line.
  TrackLayout layout = Lay(R"([{"kind": "straight", "length": 20, "features": [
      {"type": "barrier", "at": 3, "lane": 2.2, "width": 0.6}]}])");
  // Reach is 1.0 + 0.5 = 1.5, so 1.4 passes and -2.0 fails by its distance, whatever its sign. The
  // barrier holds index 0, which makes the failing pickup features[2].
  for (float lane : {1.4f, -2.0f}) {
    TrackFeatureLayout pickup;
    pickup.type = "pickup";
    pickup.kind = FindTrackFeatureKind("pickup");
    pickup.index = static_cast<int>(layout.features.size());
    pickup.lane = lane;
    layout.features.push_back(pickup);
  }
  std::vector<std::string> problems;
  LevelSurvey::CheckLayout(layout, kit, false, 0.0f, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("l.json: track[0]: features[2].lane: -2.00 is out of the ball's reach"), std::string::npos)
      << problems[0];
}

TEST(LevelSurveyTest, FiguresCountPartsLengthAndFeatures) {
  const TrackLayout layout = Lay(R"([{"kind": "straight", "length": 30, "features": [
      {"type": "barrier", "at": 3}, {"type": "barrier", "at": 9, "count": 2}]},
      {"kind": "curve", "angle": 90, "radius": 10},
      {"kind": "piece", "template": "templates/tracks/swing_bridge.json", "length": 10},
      {"kind": "straight", "length": 10}])");
  const LevelFigures figures = LevelSurvey::Figures(layout, 5.0f);
  EXPECT_EQ(figures.parts, 4);
  // Straights and piece give 30 + 10 + 10 = 50; the quarter circle of radius 10 adds 5 pi, about
  // 15.71.
  EXPECT_NEAR(figures.length, 50.0f + 5.0f * 3.14159265f, 1e-3f);
  // Entries are counted, not copies: the barrier with a count of 2 still adds one.
  EXPECT_EQ(figures.features.at("barrier"), 2);
  EXPECT_EQ(figures.features.at("swing_bridge"), 1) << "pieces count by their template";
  EXPECT_NEAR(figures.expectedSeconds, figures.length / 5.0f, 1e-3f);
}

TEST(LevelSurveyTest, TheMainSceneListsNormalThenBonusLevels) {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  ContentLibrary library(root != nullptr ? root : "content");
  std::vector<LevelFile> levels;
  std::string error;
  ASSERT_TRUE(LevelSurvey::ReadLevelList(library, levels, error)) << error;
  ASSERT_GE(levels.size(), 2u);
  EXPECT_EQ(levels.front().Label(), "1");
  EXPECT_FALSE(levels.front().bonus);
  EXPECT_TRUE(levels.back().bonus);
  // Bonus levels come after every normal level and count from b1.
  int bonus = 0;
  for (const LevelFile& level : levels) {
    if (!level.bonus) {
      EXPECT_EQ(bonus, 0) << level.Label() << " follows a bonus level";
      continue;
    }
    EXPECT_EQ(level.Label(), "b" + std::to_string(++bonus));
  }
}

}  // namespace
}  // namespace rs::test
