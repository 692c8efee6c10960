// The lighting and track colour cycles over a long run of levels. Each level is played in a fresh
// launch of the game that inherits the previous launch's preference store, as a player who quits
// after every level would: the counters must carry over through the store alone.

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "level/LevelJump.h"
#include "level/TrackPartController.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameFixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace rs::test {
namespace {

using Progress = std::vector<std::pair<std::string, int>>;

/// One launch of the game scene on a store seeded with `progress`.
class Launch : public GameFixture {
 public:
  Launch(const Progress& progress, const std::function<void(GameManager&)>& beforeFirstLevel) {
    for (const auto& [key, value] : progress) Prefs().SetInt(key, value);
    loaded_ = Load();
    if (!loaded_) return;
    if (beforeFirstLevel) beforeFirstLevel(Game());
    Frames(1);
  }
  void TestBody() override {}

  using GameFixture::Game;
  bool Loaded() const { return loaded_; }

  Progress Saved() const { return store_->List(); }
  int Stored(std::string_view key) const { return store_->GetInt(key, 0); }
  /// The first track piece's surface material of the level that loaded.
  const Material* TrackMaterial() {
    LevelController* level = Game().currentLevel.Get();
    if (level == nullptr || level->trackPartList.empty()) return nullptr;
    return level->trackPartList.front()->mainPlatformMeshes.front()->SharedMaterial();
  }

 private:
  bool loaded_ = false;
};

struct Row {
  int level;          // user-facing level that loads
  int lightingIndex;  // "CurrentGradientLightingSchemeIndex" after its load
  int trackIndex;     // "CurrentTrackColorSchemeIndex" after its load
};

void SetKey(Progress& progress, std::string_view key, int value) {
  for (auto& entry : progress) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  progress.emplace_back(std::string(key), value);
}

/// Plays user-facing levels 1..rows.size() in order, one launch each, checking every row.
void PlayInOrder(const std::vector<Row>& rows, const std::function<void(GameManager&)>& beforeFirstLevel = {}) {
  Progress progress;
  for (const Row& row : rows) {
    Launch game(progress, beforeFirstLevel);
    ASSERT_TRUE(game.Loaded());
    ASSERT_TRUE(game.Game().currentLevel) << "level " << row.level;
    EXPECT_EQ(game.Game().currentUserFacingLevel, row.level);
    EXPECT_EQ(game.Stored(prefkeys::kCurrentGradientLightingSchemeIndex), row.lightingIndex) << "level " << row.level;
    EXPECT_EQ(game.Stored(prefkeys::kCurrentTrackColorSchemeIndex), row.trackIndex) << "level " << row.level;
    // The level wears the cycled scheme, whatever its own trackColorSchemeId chose first.
    const auto& cycled = game.Game().cycledTrackColorSchemes;
    ASSERT_LT(static_cast<size_t>(row.trackIndex), cycled.size());
    EXPECT_EQ(game.TrackMaterial(), cycled[static_cast<size_t>(row.trackIndex)].trackMaterial.get())
        << "level " << row.level;
    // A cycle member's level is lit by the cycle's current set.
    LevelController& level = *game.Game().currentLevel;
    if (level.environmentLightingScheme == AmbientLightingSchemeName::GradientCycleMember) {
      const auto& sets = game.Game().gradientCycleSchemes;
      const Light* sun = Light::Sun();
      ASSERT_NE(sun, nullptr);
      EXPECT_EQ(sun->color, sets[static_cast<size_t>(row.lightingIndex)].directionalLightColor) << "level " << row.level;
    }
    // Winning moves the stored index on; the win flow is not what this run is about.
    progress = game.Saved();
    SetKey(progress, prefkeys::kCurrentLevelIndex, game.Game().currentLevelIndex + 1);
  }
}

// The test scene has two levels (the first a lighting cycle member, the second lit by its own
// set), two lighting cycle members, two cycled track schemes, a lighting period of 4 and a track
// colour period of 8: the lighting moves on when levels 5, 9, 13, 17 load, the track colours when
// levels 9 and 17 load.
const std::vector<Row> kTwentyLevels = {
    {1, 0, 0},  {2, 0, 0},  {3, 0, 0},  {4, 0, 0},  {5, 1, 0},  {6, 1, 0},  {7, 1, 0},
    {8, 1, 0},  {9, 0, 1},  {10, 0, 1}, {11, 0, 1}, {12, 0, 1}, {13, 1, 1}, {14, 1, 1},
    {15, 1, 1}, {16, 1, 1}, {17, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0}};

TEST(EnvironmentCycleTest, TwentyLevelsAdvanceBothCyclesAtTheirPeriods) { PlayInOrder(kTwentyLevels); }

TEST(EnvironmentCycleTest, JumpingToALevelShowsItAsPlayingThereWould) {
  // A fresh store, and stores (`--prefs FILE`) of players who got past levels 9 and 17, where the
  // cycles last stepped: their last-change levels must not keep the jump's level from stepping.
  const std::vector<Progress> stores = {
      {},
      {{std::string(prefkeys::kLastGradientChangeLevel), 8}, {std::string(prefkeys::kLastTrackColorSchemeChangedLevel), 8}},
      {{std::string(prefkeys::kLastGradientChangeLevel), 16}, {std::string(prefkeys::kLastTrackColorSchemeChangedLevel), 16},
       {std::string(prefkeys::kCurrentLevelIndex), 1}, {std::string(prefkeys::kCurrentLevelLoopIndex), 9}}};
  for (size_t store = 0; store < stores.size(); ++store) {
    for (const Row& row : kTwentyLevels) {
      SCOPED_TRACE("store " + std::to_string(store) + ", level " + std::to_string(row.level));
      Launch game(stores[store], [&row](GameManager& manager) {
        std::string error;
        EXPECT_TRUE(LevelJump::Apply(manager, row.level, error)) << error;
      });
      ASSERT_TRUE(game.Loaded());
      EXPECT_EQ(game.Game().currentUserFacingLevel, row.level);
      EXPECT_EQ(game.Stored(prefkeys::kCurrentGradientLightingSchemeIndex), row.lightingIndex);
      EXPECT_EQ(game.Stored(prefkeys::kCurrentTrackColorSchemeIndex), row.trackIndex);
    }
  }
  Launch game({}, {});
  ASSERT_TRUE(game.Loaded());
  std::string error;
  EXPECT_FALSE(LevelJump::Apply(game.Game(), 0, error));
  EXPECT_NE(error.find("numbered from 1"), std::string::npos) << error;
}

TEST(EnvironmentCycleTest, ACycleOfOneMemberStaysAtItsFirstSet) {
  const auto keepFirstOnly = [](GameManager& game) {
    game.gradientCycleSchemes.resize(1);
    game.cycledTrackColorSchemes.resize(1);
  };
  std::vector<Row> rows;
  for (int level = 1; level <= 20; ++level) rows.push_back({level, 0, 0});
  PlayInOrder(rows, keepFirstOnly);
}

TEST(EnvironmentCycleTest, LoadingTheSameLevelAgainDoesNotAdvanceAgain) {
  Progress progress{{std::string(prefkeys::kCurrentLevelIndex), 0}, {std::string(prefkeys::kCurrentLevelLoopIndex), 4}};
  // Loop 4 of two levels: user-facing level 9, where both cycles step.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Launch game(progress, {});
    ASSERT_TRUE(game.Loaded());
    EXPECT_EQ(game.Game().currentUserFacingLevel, 9);
    EXPECT_EQ(game.Stored(prefkeys::kCurrentGradientLightingSchemeIndex), 1) << "attempt " << attempt;
    EXPECT_EQ(game.Stored(prefkeys::kCurrentTrackColorSchemeIndex), 1) << "attempt " << attempt;
    progress = game.Saved();
  }
}

}  // namespace
}  // namespace rs::test
