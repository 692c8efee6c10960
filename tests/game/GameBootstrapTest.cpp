#include "support/GameFixture.h"

#include "game/GameBootstrap.h"
#include "platform/scene/Scene.h"

#include <functional>

namespace rs::test {
namespace {

struct BrokenData {
  const char* name;
  std::function<void(Scene&, GameManager&)> breakIt;
  const char* messagePart;
};

class SceneValidationTest : public GameFixture, public ::testing::WithParamInterface<BrokenData> {};

TEST_P(SceneValidationTest, NamesTheBrokenRule) {
  Publisher().SetSendsReady(false);
  ASSERT_TRUE(Load());
  std::string error;
  ASSERT_TRUE(ValidateSceneData(GetScene(), error)) << error;
  GetParam().breakIt(GetScene(), Game());
  Frames(1);
  EXPECT_FALSE(ValidateSceneData(GetScene(), error));
  EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Invariants, SceneValidationTest,
    ::testing::Values(
        BrokenData{"NoAdBroker", [](Scene& s, GameManager&) { s.Destroy(s.Find("AdBroker")); },
                   "\"AdBroker\""},
        BrokenData{"NoLevels", [](Scene&, GameManager& g) { g.levels.clear(); }, "GameManager.levels is empty"},
        BrokenData{"NoBonusLevels", [](Scene&, GameManager& g) { g.bonusLevels.clear(); },
                   "GameManager.bonusLevels is empty"},
        BrokenData{"StartingItemWithoutTemplate",
                   [](Scene&, GameManager& g) { g.stackItemMeshTemplates.resize(1); },
                   "level_b.json): its startingPlayerStackItemType"},
        BrokenData{"NoGradientMembers",
                   [](Scene&, GameManager& g) {
                     std::erase_if(g.environmentLightingSchemes, [](const EnvironmentLightingScheme& s) {
                       return s.schemeName == AmbientLightingSchemeName::GradientCycleMember;
                     });
                   },
                   "GradientCycleMember"},
        BrokenData{"NoTrackCycle",
                   [](Scene&, GameManager& g) {
                     for (TrackColorScheme& s : g.trackColorSchemes) s.includeInProgressionCycle = false;
                   },
                   "includeInProgressionCycle"},
        BrokenData{"ZeroLightingPeriod", [](Scene&, GameManager& g) { g.gradientCycleCount = 0; },
                   "gradientCycleCount must be positive"},
        BrokenData{"ZeroTrackPeriod", [](Scene&, GameManager& g) { g.cycleTrackColorSchemeEveryNLevels = -1; },
                   "cycleTrackColorSchemeEveryNLevels must be positive"},
        BrokenData{"TrackSchemeIdOutOfRange", [](Scene&, GameManager& g) { g.trackColorSchemes.resize(0); },
                   "trackColorSchemeId 0"}),
    [](const ::testing::TestParamInfo<BrokenData>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
