/*
 * Boots a small test scene from stored preferences and checks what a level load makes of them: the
 * level built, its numbering, its look, the haptics setting, and when level files are read. Tests
 * of stored state write the preferences first, because the load reads them, then call Boot and
 * compare game fields, written-back values and publisher calls. Tests that swap a level source or
 * break a scene rule call Load instead and make the change before the first Frames call, since
 * that frame builds the level. Two fake template sources serve them: one fails and counts its
 * calls, the other parses a track of a chosen length.
 */
#include "support/GameFixture.h"

#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "level/TrackMeshBuilder.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateSource.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/TextLabel.h"
#include "player/PlayerController.h"

#include <functional>

namespace rs::test {
namespace {

// Gives "none" while no level is current, so a load that built nothing shows up as a readable
// mismatch and not as a null dereference.
std::string LevelName(GameManager& game) { return game.currentLevel ? game.currentLevel->Owner().Name() : "none"; }

// ---- which level a load builds, and how it is numbered (two normal levels in the test scene) ----

struct SelectionCase {
  // Becomes the test's name suffix, so gtest needs it unique within the suite and made of letters,
  // digits or underscores.
  const char* name;
  // Preferences as they stand before the load; playBonus 1 requests a bonus level.
  int storedIndex, storedLoop, playBonus, storedBonusIndex;
  const char* level;
  // Values expected after the load. For a normal level the user-facing index is index + loop * 2,
  // and the user-facing level is one more: index 1 in loop 3 gives 7 and "LEVEL 8".
  int index, loop, userFacingIndex, userFacingLevel;
  const char* caption;
};

class LevelSelectionTest : public GameFixture, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(LevelSelectionTest, BuildsTheStoredLevel) {
  const SelectionCase& c = GetParam();
  // All four preferences have to be in place before Boot, which runs the load that reads them.
  Prefs().SetInt(prefkeys::kCurrentLevelIndex, c.storedIndex);
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, c.storedLoop);
  Prefs().SetInt(prefkeys::kPlayBonusLevel, c.playBonus);
  Prefs().SetInt(prefkeys::kBonusLevelIndex, c.storedBonusIndex);
  Boot();
  EXPECT_EQ(LevelName(Game()), c.level);
  EXPECT_EQ(Game().levelText->Text(), c.caption);
  EXPECT_EQ(Game().currentUserFacingLevelIndex, c.userFacingIndex);
  EXPECT_EQ(Game().currentUserFacingLevel, c.userFacingLevel);
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentLevelIndex, -1), c.index);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentLevelLoopIndex, -1), c.loop);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kPlayBonusLevel, -1), 0) << "the request is consumed by the load";
  // Has to be an ASSERT: back() on an empty list is undefined.
  ASSERT_FALSE(Publisher().LevelsStarted().empty());
  EXPECT_EQ(Publisher().LevelsStarted().back(), c.userFacingIndex);
}

// In WrapsIntoTheNextLoop the stored index 2 is one past the two levels, so the load builds level
// 0 of loop 1 and writes both values back, while the user-facing index stays 0 + 1 * 2 = 2. The
// bonus cases leave the stored normal index and loop as they were.
INSTANTIATE_TEST_SUITE_P(
    Progression, LevelSelectionTest,
    ::testing::Values(SelectionCase{"FirstLevel", 0, 0, 0, 0, "LevelA", 0, 0, 0, 1, "LEVEL 1"},
                      SelectionCase{"SecondLevel", 1, 0, 0, 0, "LevelB", 1, 0, 1, 2, "LEVEL 2"},
                      SelectionCase{"WrapsIntoTheNextLoop", 2, 0, 0, 0, "LevelA", 0, 1, 2, 3, "LEVEL 3"},
                      SelectionCase{"LaterLoop", 1, 3, 0, 0, "LevelB", 1, 3, 7, 8, "LEVEL 8"},
                      // A bonus level keeps the numbering of the normal level before it (none yet: 0).
                      SelectionCase{"BonusLevel", 1, 0, 1, 0, "BonusA", 1, 0, 0, 0, "BONUS LEVEL"},
                      SelectionCase{"BonusIndexPastTheEnd", 0, 0, 1, 5, "BonusA", 0, 0, 0, 0, "BONUS LEVEL"}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

using LevelFlowTest = GameFixture;

// The stored index 5 has no bonus level behind it, so the load falls back to the first one and
// must also correct the preference.
TEST_F(LevelFlowTest, BonusIndexPastTheEndIsWrittenBackAsZero) {
  Prefs().SetInt(prefkeys::kPlayBonusLevel, 1);
  Prefs().SetInt(prefkeys::kBonusLevelIndex, 5);
  Boot();
  EXPECT_EQ(Prefs().GetInt(prefkeys::kBonusLevelIndex, -1), 0);
  EXPECT_TRUE(Game().currentLevel->isBonusLevel);
}

TEST_F(LevelFlowTest, LevelWaitsWithGravityOnUntilTheFirstTouch) {
  Boot();
  EXPECT_TRUE(Game().player->rb->UseGravity());
  EXPECT_FALSE(Game().levelStarted);
  EXPECT_FALSE(Game().gameInPlay);
  EXPECT_TRUE(Game().HandSlideImage->ActiveSelf());
  EXPECT_TRUE(Game().scoreText->Owner().ActiveSelf());
  Frames(20);
  // Called directly in place of a touch; it flips both flags and hides the hand hint and the
  // score.
  Game().StartLevelPlay();
  EXPECT_TRUE(Game().levelStarted);
  EXPECT_TRUE(Game().gameInPlay);
  EXPECT_FALSE(Game().HandSlideImage->ActiveSelf());
  EXPECT_FALSE(Game().scoreText->Owner().ActiveSelf());
  EXPECT_GT(Game().levelStartTime, 0.0f);
}

TEST_F(LevelFlowTest, StartPositionPlacesBallRigAndSlideControl) {
  Boot();
  const Vec3 at{3, 4, 5};
  const Quat turn = math::Euler(Vec3{0, 90, 0});
  // Moves the anchor off centre first, so that the zero expected at the end proves a reset and not
  // just an untouched default.
  Game().player->slideAnchor->SetLocalPosition(Vec3{1, 0, 0});
  Game().InitPlayerStartPosition(at, turn);
  EXPECT_EQ(Game().player->Owner().Position(), at);
  // The rig is compared with a tolerance, unlike the ball's exact position; the angles below get a
  // wider one because they pass through a quaternion and back.
  EXPECT_LT(glm::distance(Game().cameraRig->Position(), at), 1e-5f);
  EXPECT_LT(glm::distance(Game().cameraRig->EulerAngles(), Vec3(0, 90, 0)), 1e-3f);
  EXPECT_LT(glm::distance(Game().player->playerSlideControl->EulerAngles(), Vec3(0, 90, 0)), 1e-3f);
  EXPECT_EQ(Game().player->slideAnchor->LocalPosition(), Vec3{0.0f});
}

// ---- the two look cycles ----

struct CycleCase {
  // Test name suffix, under the same gtest naming rules as in SelectionCase.
  const char* name;
  int storedIndex, storedLoop;  // picks the user-facing index: index + loop * 2
  int lastGradient, lastTrack;  // last change levels stored before the load
  // Cycle positions after the load; since both cycles start unset here, 1 means one step was taken
  // and 0 means none.
  int expectGradientIndex, expectTrackIndex;
};

class LookCycleTest : public GameFixture, public ::testing::WithParamInterface<CycleCase> {};

// A cycle steps when the user-facing index reaches a multiple of its period, unless that index is
// already stored as the last change. Index 0 in loop 2 gives 0 + 2 * 2 = 4, which steps the
// lighting; with 4 stored as the last change it stays put. Loop 4 gives 8, a multiple of both 4
// and 8, so both step.
TEST_P(LookCycleTest, AdvancesAtMostOncePerUserFacingLevel) {
  const CycleCase& c = GetParam();
  Prefs().SetInt(prefkeys::kCurrentLevelIndex, c.storedIndex);
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, c.storedLoop);
  Prefs().SetInt(prefkeys::kLastGradientChangeLevel, c.lastGradient);
  Prefs().SetInt(prefkeys::kLastTrackColorSchemeChangedLevel, c.lastTrack);
  Boot();
  // The fallback of 0 lets a cycle that was never written count as not advanced.
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentGradientLightingSchemeIndex, 0), c.expectGradientIndex);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentTrackColorSchemeIndex, 0), c.expectTrackIndex);
}

// Level A uses the gradient cycle (period 4), level B a named set; the track cycle has period 8.
INSTANTIATE_TEST_SUITE_P(
    Cycles, LookCycleTest,
    ::testing::Values(CycleCase{"FirstLevelNeverAdvances", 0, 0, 0, 0, 0, 0},
                      CycleCase{"UserFacingFourAdvancesTheLighting", 0, 2, 0, 0, 1, 0},
                      CycleCase{"SameLevelAgainDoesNotAdvance", 0, 2, 4, 0, 0, 0},
                      CycleCase{"UserFacingEightAdvancesBoth", 0, 4, 0, 0, 1, 1}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, GradientLevelWearsTheCurrentCycleMember) {
  Prefs().SetInt(prefkeys::kCurrentGradientLightingSchemeIndex, 1);
  Boot();
  // Only level A of the two takes its light from the gradient cycle, so the colour check means
  // nothing on another level.
  ASSERT_EQ(LevelName(Game()), "LevelA");
  EXPECT_EQ(Light::Sun()->color, (ColorRGBA{0, 0, 1, 1}));
}

// Both stored positions lie past the end of their cycles. The load must write 0 back and light the
// scene with the first member, red, where the previous test sees blue for member 1.
TEST_F(LevelFlowTest, StoredCycleIndexBeyondTheCycleStartsItOver) {
  Prefs().SetInt(prefkeys::kCurrentGradientLightingSchemeIndex, 9);
  Prefs().SetInt(prefkeys::kCurrentTrackColorSchemeIndex, 4);
  Boot();
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentGradientLightingSchemeIndex, -1), 0);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kCurrentTrackColorSchemeIndex, -1), 0);
  EXPECT_EQ(Light::Sun()->color, (ColorRGBA{1, 0, 0, 1}));
}

TEST_F(LevelFlowTest, EnvironmentFollowsTheLoopAndWaterTheLevel) {
  Prefs().SetInt(prefkeys::kCurrentLevelIndex, 1);
  Prefs().SetInt(prefkeys::kCurrentLevelLoopIndex, 4);  // three assignments: loop 4 uses entry 1
  Boot();
  SceneObject& environments = Find("Environments");
  // All three children are checked, so an environment left switched on beside the chosen one (4 %
  // 3 = 1) fails the test.
  EXPECT_FALSE(environments.Child(0)->ActiveSelf());
  EXPECT_TRUE(environments.Child(1)->ActiveSelf());
  EXPECT_FALSE(environments.Child(2)->ActiveSelf());
  EXPECT_TRUE(Game().water->ActiveSelf()) << "level B shows water";
}

// No score is stored, so the load overrides the stored 0 and has to update both the field and the
// preference.
TEST_F(LevelFlowTest, UnscoredPlayerGetsHapticsBackAtEveryLoad) {
  Prefs().SetInt(prefkeys::kVibrateActive, 0);
  Boot();
  EXPECT_TRUE(Game().vibrateActive);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kVibrateActive, -1), 1);
}

TEST_F(LevelFlowTest, ScoredPlayerKeepsHapticsOff) {
  Prefs().SetInt(prefkeys::kVibrateActive, 0);
  Prefs().SetInt(prefkeys::kCurrentScore, 12);
  Boot();
  EXPECT_FALSE(Game().vibrateActive);
  EXPECT_EQ(Game().scoreText->Text(), "12");
}

// The level, its "floor" part and that part's renderer are dereferenced unchecked, so call this
// only after a load that built such a level. Null here means a renderer without a material.
const Material* FloorMaterial(GameManager& game) {
  SceneObject* floor = game.currentLevel->trackParts->FindChild("floor");
  return floor->GetComponent<MeshRenderer>()->SharedMaterial();
}

TEST_F(LevelFlowTest, NormalLevelWearsTheCycledTrackScheme) {
  Prefs().SetInt(prefkeys::kCurrentTrackColorSchemeIndex, 1);
  Boot();
  ASSERT_NE(FloorMaterial(Game()), nullptr);
  EXPECT_EQ(FloorMaterial(Game())->name, "track_mint");
}

TEST_F(LevelFlowTest, BonusLevelKeepsItsOwnTrackScheme) {
  // Same cycle position that gives "track_mint" on a normal level, so "track_blue" below shows
  // that the cycle was not applied.
  Prefs().SetInt(prefkeys::kCurrentTrackColorSchemeIndex, 1);
  Prefs().SetInt(prefkeys::kPlayBonusLevel, 1);
  Boot();
  ASSERT_NE(FloorMaterial(Game()), nullptr);
  EXPECT_EQ(FloorMaterial(Game())->name, "track_blue");
  EXPECT_EQ(Light::Sun()->color, (ColorRGBA{1, 1, 0, 1})) << "its own named lighting set";
  EXPECT_TRUE(Find("Environments").Child(2)->ActiveSelf()) << "its own environment";
}

// ---- levels are read when first wanted ----

// A level file that does not build, as the content library reports one.
class BrokenLevelFile final : public TemplateSource {
 public:
  // Never yields a template. The spec goes into the message, so "levels/x.json" is reported as
  // "content/levels/x.json: ...", which the fault cases below match against.
  const Template* LoadTemplate(const std::string& spec, std::string& error) override {
    ++asked;
    error = "content/" + spec + ": /Level: LevelController.MaximumVelocity: expected number, got \"fast\"";
    return nullptr;
  }
  int asked = 0;
};

// Uses Load and not Boot to see the state before the first frame. One frame reads and builds level
// A, and level B follows within the next five.
TEST_F(LevelFlowTest, OnlyThePlayedLevelIsReadAndTheNextOneWhileTheStartScreenWaits) {
  ASSERT_TRUE(Load());
  EXPECT_EQ(Game().levels[0].Built(), nullptr);
  Frames(1);
  ASSERT_EQ(LevelName(Game()), "LevelA");
  EXPECT_NE(Game().levels[0].Built(), nullptr);
  EXPECT_EQ(Game().levels[1].Built(), nullptr) << "the frames that build and first show a level read no more";
  Frames(5);
  EXPECT_NE(Game().levels[1].Built(), nullptr);
  EXPECT_EQ(Game().bonusLevels[0].Built(), nullptr);
  EXPECT_TRUE(Game().LevelFault().empty());
}

// The publisher's delay outlasts the ten frames, so no level is current yet, but its template is
// already read. The bonus request decides which one: bonusLevels[0] is built and levels[0] is left
// alone.
TEST_F(LevelFlowTest, TheFirstLevelIsReadWhileThePublisherStarts) {
  Prefs().SetInt(prefkeys::kPlayBonusLevel, 1);
  Publisher().SetStartDelay(1.0);
  ASSERT_TRUE(Load());
  Frames(10);
  EXPECT_FALSE(Game().currentLevel);
  EXPECT_NE(Game().bonusLevels[0].Built(), nullptr);
  EXPECT_EQ(Game().levels[0].Built(), nullptr);
}

TEST_F(LevelFlowTest, ANextLevelThatDoesNotBuildIsReportedOnlyWhenItLoads) {
  ASSERT_TRUE(Load());
  BrokenLevelFile broken;
  // Swapped in before any frame runs, so the read ahead meets the broken source; that source must
  // stay alive while frames run.
  Game().levels[1] = DeferredTemplateRef("levels/x.json", broken);
  Frames(10);
  // One call over ten frames shows that a failed read is not repeated every frame.
  EXPECT_EQ(broken.asked, 1) << "the start screen tried it once";
  EXPECT_EQ(LevelName(Game()), "LevelA");
  EXPECT_TRUE(Game().LevelFault().empty());
}

// A level file with a compact track (its sweeps and their colliders are the long part of a load),
// of a length no other test sweeps, so nothing of it is made before the test.
class TrackLevelFile final : public TemplateSource {
 public:
  TrackLevelFile(ContentLibrary& library, float length) : library_(library), length_(length) {}
  // Parses on the first successful call and then hands out the same pointer. This object owns the
  // template, so it has to outlive every use of it.
  const Template* LoadTemplate(const std::string& spec, std::string& error) override {
    if (level_ == nullptr) {
      const std::string text = R"({"object": {"name": "Tracked", "components": [{"type": "LevelController"}]},
       "start": {"position": [0, 10, 0]},
       "track": [{"kind": "straight", "length": )" + std::to_string(length_) + R"(, "slope": -0.1},
                 {"kind": "curve", "angle": -60, "radius": 17.5}]})";
      level_ = library_.ParseTemplate(spec, text, error);
    }
    return level_.get();
  }

 private:
  // Held by reference, so the library must outlive this source.
  ContentLibrary& library_;
  float length_;
  std::unique_ptr<Template> level_;
};

// True when every track builder of `level` has its geometry and its collider's structure made.
bool TrackMadeAhead(const Template& level) {
  std::vector<const TrackMeshBuilder*> builders;
  level.Root().GetComponentsInChildren<const TrackMeshBuilder>(builders, true);
  // A level without any track builder counts as not made, so an empty result cannot pass the test.
  bool made = !builders.empty();
  // PrepareCollider stands left of the && so that it runs for every builder, even after one has
  // returned false.
  for (const TrackMeshBuilder* builder : builders) made = builder->PrepareCollider() && made;
  return made;
}

TEST_F(LevelFlowTest, TheNextLevelsTrackIsMadeInTheIdleFramesAfterItsRead) {
  ASSERT_TRUE(Load());
  TrackLevelFile file(library_, 11.25f);
  Game().levels[1] = DeferredTemplateRef("levels/tracked.json", file);
  Frames(30);
  ASSERT_EQ(LevelName(Game()), "LevelA");
  // Guards the dereference in the next check.
  ASSERT_NE(Game().levels[1].Built(), nullptr);
  EXPECT_TRUE(TrackMadeAhead(*Game().levels[1].Built()));
}

TEST_F(LevelFlowTest, ALevelWhoseWinOffersABonusLevelMakesThatOneAheadToo) {
  ASSERT_TRUE(Load());
  // An interval of 1 makes the win of the very first level offer a bonus, which gives the idle
  // frames a reason to read bonusLevels[0]; with the scene's own setting the earlier test finds it
  // unread.
  Game().showBonusLevelOfferEveryNlevels = 1;
  TrackLevelFile file(library_, 13.75f);
  Game().bonusLevels[0] = DeferredTemplateRef("levels/tracked_bonus.json", file);
  Frames(30);
  ASSERT_EQ(LevelName(Game()), "LevelA");
  ASSERT_NE(Game().bonusLevels[0].Built(), nullptr);
  EXPECT_TRUE(TrackMadeAhead(*Game().bonusLevels[0].Built()));
}

struct LevelFaultCase {
  const char* name;
  int playBonus;
  // Runs after Load and before the first frame, the last moment at which a change still affects
  // the first level's load.
  std::function<void(GameManager&, BrokenLevelFile&)> breakIt;
  // Only the beginning of the expected message, so the rest of the text may change freely.
  const char* fault;
};

class LevelFaultTest : public GameFixture, public ::testing::WithParamInterface<LevelFaultCase> {};

TEST_P(LevelFaultTest, IsReportedWhenTheLevelLoadsAndNoLevelIsBuilt) {
  const LevelFaultCase& c = GetParam();
  Prefs().SetInt(prefkeys::kPlayBonusLevel, c.playBonus);
  ASSERT_TRUE(Load());
  BrokenLevelFile broken;
  c.breakIt(Game(), broken);
  Frames(1);
  EXPECT_FALSE(Game().currentLevel);
  // rfind with position 0 can match only at the start, so a result of 0 means the report begins
  // with the expected text.
  EXPECT_EQ(Game().LevelFault().rfind(c.fault, 0), 0u) << Game().LevelFault();
}

// The first two cases fail while the file is read, and the index in the message names the list it
// came from. In the third the file builds, but with the colour schemes cleared its scheme id 0 has
// no entry, so the check against the scene rejects it.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelFaultTest,
    ::testing::Values(
        LevelFaultCase{"FileDoesNotBuild", 0,
                       [](GameManager& g, BrokenLevelFile& b) { g.levels[0] = DeferredTemplateRef("levels/x.json", b); },
                       "GameManager.levels[0]: content/levels/x.json: /Level: LevelController.MaximumVelocity"},
        LevelFaultCase{"BonusFileDoesNotBuild", 1,
                       [](GameManager& g, BrokenLevelFile& b) { g.bonusLevels[0] = DeferredTemplateRef("levels/b.json", b); },
                       "GameManager.bonusLevels[0]: content/levels/b.json: /Level"},
        LevelFaultCase{"LevelBreaksARuleOfTheScene", 0, [](GameManager& g, BrokenLevelFile&) { g.trackColorSchemes.clear(); },
                       "levels[0] (content/tests/levels/level_a.json): trackColorSchemeId 0 names none"}),
    [](const ::testing::TestParamInfo<LevelFaultCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rs::test
