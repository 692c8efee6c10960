/*
 * Plays the ball-by-ball cash-in that follows a win and checks both its score and its timing. Each
 * case stacks some items, wins, starts the collection and samples the score after one frame, on
 * either side of the last ball, and a second later, when the level-completed call must have
 * reached the publisher SDK.
 */
#include "support/PlayerFixture.h"

#include "game/PreferenceKeys.h"
#include "platform/store/Prefs.h"

#include <algorithm>
#include <string>

namespace rs::test {
namespace {

// ---- the cash-in of the column after a win ----

struct CollectionCase {
  const char* name;
  int items;
  double lastBallAt;  // seconds after the collection starts
};

class EndPointCollectionTest : public PlayerFixture, public ::testing::WithParamInterface<CollectionCase> {
 protected:
  int Score() { return Prefs().GetInt(prefkeys::kCurrentScore, 0); }
  bool Completed() const {
    const auto& calls = sdks_->Publisher().Calls();
    // Searching backwards from position 0 is a starts-with test, so whatever follows the name in
    // the record does not matter.
    return std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("LevelCompleted", 0) == 0; });
  }
};

constexpr int kMultiplier = 5;

TEST_P(EndPointCollectionTest, EveryBallScoresOneMultiplierMoreThanTheOneBelowThenTheNextLevelIsRequested) {
  const CollectionCase& c = GetParam();
  for (int i = 0; i < c.items; ++i) Stack().AddItemToStack(NewItem());
  ASSERT_EQ(Stack().activeItemsCount, c.items);
  Player().OnPlayerWon();
  // Read after the win, so any points the win itself gives stay out of the differences below.
  const int before = Score();

  Player().DoLevelEndPointCollection();
  Frames(1);
  EXPECT_EQ(Score() - before, kMultiplier) << "the bottom ball bursts at once";
  Seconds(c.lastBallAt - 0.1);
  EXPECT_EQ(Stack().activeItemsCount, 0) << "the column has sunk onto the last ball";
  Seconds(0.2);
  // The bare ball scores as well as the items: two items give 5 + 10 + 15 = 30, which is 5 * 3 * 4
  // / 2.
  const int total = kMultiplier * (c.items + 1) * (c.items + 2) / 2;
  EXPECT_EQ(Score() - before, total);
  EXPECT_FALSE(Completed());
  Seconds(1.0);
  EXPECT_TRUE(Completed()) << "the next-level screen is requested a second after the last ball";
  EXPECT_EQ(Score() - before, total);
}

INSTANTIATE_TEST_SUITE_P(Columns, EndPointCollectionTest,
                         ::testing::Values(CollectionCase{"BareBall", 0, 0.0}, CollectionCase{"TwoItems", 2, 2.0},
                                           CollectionCase{"SixItems", 6, 3.0}),
                         [](const ::testing::TestParamInfo<CollectionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
