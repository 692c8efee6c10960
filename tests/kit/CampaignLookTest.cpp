#include "kit/CampaignLook.h"
#include "platform/data/ContentLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rs::test {
namespace {

CampaignLook::Settings ThreeLevels() {
  CampaignLook::Settings s;
  s.levelLighting = {"GradientCycleMember", "Day1", "GradientCycleMember"};
  s.levelFiles = {"a.json", "b.json", "c.json"};
  s.environments = {"Meadow", "Lagoon"};
  s.loopEnvironments = {0, 1};
  s.lightingPeriod = 2;
  s.trackPeriod = 3;
  s.cycleSkies = {"dawn", "noon"};
  s.namedSkies = {{"Day1", "day"}, {"GradientCycleMember", "dawn"}, {"GradientCycleMember", "noon"}};
  s.cycleTracks = {"mint", "berry"};
  return s;
}

// The look of each level reached in order: the lighting cycle steps at multiples of its period only
// on levels that follow it (index 4, level 5, names "Day1": no step until index 6), the track
// colours at every multiple of theirs, wrapping after the last, the environment with the loop.
TEST(CampaignLookTest, CyclesStepAsTheLevelLoadsStepThem) {
  struct Case {
    int level;
    const char* environment;
    const char* sky;
    int member;
    const char* track;
  };
  const Case cases[] = {
      {1, "Meadow", "dawn", 0, "mint"},  {2, "Meadow", "day", -1, "mint"},  {3, "Meadow", "noon", 1, "mint"},
      {4, "Lagoon", "noon", 1, "berry"}, {5, "Lagoon", "day", -1, "berry"}, {6, "Lagoon", "noon", 1, "berry"},
      {7, "Meadow", "dawn", 0, "mint"},  {8, "Meadow", "day", -1, "mint"},  {9, "Meadow", "noon", 1, "mint"},
      {10, "Lagoon", "noon", 1, "berry"}, {11, "Lagoon", "day", -1, "berry"},
  };
  CampaignLook look(ThreeLevels());
  for (const Case& c : cases) {
    const LevelLook got = look.Next(c.level);
    EXPECT_EQ(got.environment, c.environment) << "level " << c.level;
    EXPECT_EQ(got.sky, c.sky) << "level " << c.level;
    EXPECT_EQ(got.lightingMember, c.member) << "level " << c.level;
    EXPECT_EQ(got.track, c.track) << "level " << c.level;
  }
}

TEST(CampaignLookTest, ReadsTheShippedSettings) {
  const char* root = std::getenv("ROLLSTACK_CONTENT");
  ContentLibrary library(root != nullptr ? root : "content");
  CampaignLook::Settings s;
  std::string error;
  ASSERT_TRUE(CampaignLook::Read(library, s, error)) << error;
  EXPECT_EQ(s.levelLighting.size(), s.levelFiles.size());
  EXPECT_FALSE(s.environments.empty());
  EXPECT_FALSE(s.cycleSkies.empty());
  EXPECT_FALSE(s.cycleTracks.empty());
  for (int environment : s.loopEnvironments) EXPECT_LT(environment, static_cast<int>(s.environments.size()));
}

}  // namespace
}  // namespace rs::test
