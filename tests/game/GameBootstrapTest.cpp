/*
 * Checks that validation rejects a loaded game whose data breaks one rule, and that the error text
 * names that rule. Each case pairs a lambda that damages the scene or the GameManager with a
 * fragment expected in the message. The single parameterised test requires both validators to pass
 * first, so a later failure can be put down to the damage.
 */
#include "support/GameFixture.h"

#include "game/GameBootstrap.h"
#include "platform/scene/Scene.h"

#include <functional>

namespace rs::test {
namespace {

struct BrokenData {
  const char* name;
  std::function<void(Scene&, GameManager&)> breakIt;
  // Matched as a plain substring, so it needs only the part that identifies the rule.
  const char* messagePart;
};

class SceneValidationTest : public GameFixture, public ::testing::WithParamInterface<BrokenData> {};

TEST_P(SceneValidationTest, NamesTheBrokenRule) {
  Publisher().SetSendsReady(false);
  ASSERT_TRUE(Load());
  std::string error;
  // With && the second validator runs only if the first passes, so a failure of the first keeps
  // its own message in `error`.
  ASSERT_TRUE(ValidateEveryLevel(GetScene(), error) && ValidateSceneData(GetScene(), error)) << error;
  GetParam().breakIt(GetScene(), Game());
  Frames(1);
  // Either validator may catch the damage; the message check below tells whether it was caught for
  // the right reason.
  EXPECT_FALSE(ValidateEveryLevel(GetScene(), error) && ValidateSceneData(GetScene(), error));
  EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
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
                     // Schemes with other names stay in the list, so the case targets the missing
                     // cycle members and not an empty list.
                     std::erase_if(g.environmentLightingSchemes, [](const EnvironmentLightingScheme& s) {
                       return s.schemeName == AmbientLightingSchemeName::GradientCycleMember;
                     });
                   },
                   "GradientCycleMember"},
        BrokenData{"NoTrackCycle",
                   [](Scene&, GameManager& g) {
                     // The schemes stay in the list and only leave the cycle;
                     // TrackSchemeIdOutOfRange covers the emptied list.
                     for (TrackColorScheme& s : g.trackColorSchemes) s.includeInProgressionCycle = false;
                   },
                   "includeInProgressionCycle"},
        BrokenData{"ZeroLightingPeriod", [](Scene&, GameManager& g) { g.gradientCycleCount = 0; },
                   "gradientCycleCount must be positive"},
        BrokenData{"ZeroTrackPeriod", [](Scene&, GameManager& g) { g.cycleTrackColorSchemeEveryNLevels = -1; },
                   "cycleTrackColorSchemeEveryNLevels must be positive"},
        BrokenData{"TrackSchemeIdOutOfRange", [](Scene&, GameManager& g) { g.trackColorSchemes.resize(0); },
                   "trackColorSchemeId 0"},
        // Level b turns the scene's water on; every level stands in the loop's environments.
        BrokenData{"SceneWaterAboveATrack", [](Scene&, GameManager& g) { g.water->SetPosition(Vec3{0.0f, 0.5f, 0.0f}); },
                   "level_b.json): its track surface reaches down to y = 0.0"},
        BrokenData{"EnvironmentWaterAboveATrack",
                   [](Scene& s, GameManager&) {
                     // The parent and the object's name give the path in the expected message, and
                     // the height set below reappears there as 0.25.
                     SceneObject* sea = s.CreateObject("sea", s.Find("Environments")->Child(2));
                     sea->SetTag("Water");
                     sea->SetPosition(Vec3{0.0f, 0.25f, 0.0f});
                   },
                   "the water /Environments/harbour/sea lies at y = 0.25"}),
    [](const ::testing::TestParamInfo<BrokenData>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
