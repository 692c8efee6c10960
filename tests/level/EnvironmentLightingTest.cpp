/*
 * Covers how a lighting set travels to the renderer, the sun and the camera, and how a level picks
 * its sets and its environment. The first group applies sets directly and reads the results back
 * from the global render settings. The second goes through a level, which looks sets up by name or
 * by index, and the third checks which child of the environments container is active. Because the
 * render settings are global, what one set leaves unwritten stays from the set before, and several
 * tests depend on that order.
 */
#include "level/EnvironmentLighting.h"

#include "platform/render/Skybox.h"
#include "support/LevelFixture.h"

namespace rs::test {
namespace {

// The sky is a member, so the sets can point at it for the length of a test. Its blue top and
// orange horizon differ clearly, which lets a test tell which part of the sky lit a surface.
class EnvironmentLightingTest : public LevelFixture {
 protected:
  EnvironmentLightingTest() {
    sky_.topColor = {0.1f, 0.2f, 0.9f, 1};
    sky_.horizonColor = {0.9f, 0.6f, 0.4f, 1};
  }
  // Every ambient field gets a different colour, whatever the mode, so a mode that reads the wrong
  // field gives a visibly wrong result. The intensities, 1.3 and 0.25, differ from each other for
  // the same reason.
  static EnvironmentLightingScheme Set(AmbientLightMode mode, const ColorRGBA& sun) {
    EnvironmentLightingScheme s;
    s.ambientMode = mode;
    s.directionalLightColor = sun;
    s.ambientIntensity = 1.3f;
    s.reflectionIntensity = 0.25f;
    s.cameraBackgroundColor = {0.3f, 0.1f, 0.5f, 1};
    s.ambientSkyColor = {0.8f, 0.1f, 0.1f, 1};
    s.ambientEquatorColor = {0.1f, 0.8f, 0.1f, 1};
    s.ambientGroundColor = {0.1f, 0.1f, 0.8f, 1};
    s.ambientLight = {0.4f, 0.4f, 0.9f, 1};
    return s;
  }
  Skybox sky_;
};

TEST_F(EnvironmentLightingTest, EachModeReachesTheRendererWithTheSetsValues) {
  struct Case {
    AmbientLightMode mode;
    AmbientMode rendered;
    ColorRGBA expectedSky;  // what a surface facing up receives
  };
  // Only the ambient colours of this set are used, as expected values; its sun colour plays no
  // part.
  const EnvironmentLightingScheme probe = Set(AmbientLightMode::Flat, {});
  const Case cases[] = {{AmbientLightMode::Flat, AmbientMode::Flat, probe.ambientLight},
                        {AmbientLightMode::Trilight, AmbientMode::Trilight, probe.ambientSkyColor}};
  for (const Case& c : cases) {
    EnvironmentLightingScheme set = Set(c.mode, {1, 0.5f, 0.25f, 1});
    set.skyBox.value = &sky_;
    ApplyEnvironmentLightingScheme(set, engine_.GetScene());
    EXPECT_EQ(RenderSettings::GetAmbientMode(), c.rendered);
    // The expected colour is the set's own, not multiplied by the 1.3 intensity: in the flat and
    // trilight modes the intensity is stored but does not scale the light.
    ExpectColorNear(RenderSettings::CurrentAmbient().sky, c.expectedSky);
    ExpectColorNear(sun_->color, {1, 0.5f, 0.25f, 1});
    ExpectColorNear(camera_->backgroundColor, set.cameraBackgroundColor);
    EXPECT_EQ(RenderSettings::GetSkybox(), &sky_);
    EXPECT_FLOAT_EQ(RenderSettings::GetAmbientIntensity(), 1.3f);
    EXPECT_FLOAT_EQ(RenderSettings::GetReflectionIntensity(), 0.25f);
  }
  // The skybox mode lights from the sky the refresh captured, scaled by the intensity.
  EnvironmentLightingScheme skyLit = Set(AmbientLightMode::Skybox, {1, 1, 1, 1});
  skyLit.skyBox.value = &sky_;
  ApplyEnvironmentLightingScheme(skyLit, engine_.GetScene());
  EXPECT_EQ(RenderSettings::GetAmbientMode(), AmbientMode::Skybox);
  EXPECT_TRUE(RenderSettings::HasCapturedSky());
  // Only the balance is checked: the sky's top has blue 0.9 against red 0.1, so light from above
  // must be bluer than it is red, whatever the exact sampling or scale.
  EXPECT_GT(RenderSettings::CurrentAmbient().sky.b, RenderSettings::CurrentAmbient().sky.r);
}

// A skybox set must not write its ambient colours. If it did, the zeros of the last set would
// replace the flat set's values, and a later reader of these settings would find black.
TEST_F(EnvironmentLightingTest, ASkyboxSetLeavesTheAmbientColoursOfThePreviousSet) {
  ApplyEnvironmentLightingScheme(Set(AmbientLightMode::Trilight, {1, 1, 1, 1}), engine_.GetScene());
  EnvironmentLightingScheme flat = Set(AmbientLightMode::Flat, {1, 1, 1, 1});
  ApplyEnvironmentLightingScheme(flat, engine_.GetScene());
  EnvironmentLightingScheme skyLit;  // its own colours are all (0, 0, 0, 0)
  skyLit.skyBox.value = &sky_;
  ApplyEnvironmentLightingScheme(skyLit, engine_.GetScene());

  ExpectColorNear(RenderSettings::GetAmbientSkyColor(), flat.ambientSkyColor);
  ExpectColorNear(RenderSettings::GetAmbientEquatorColor(), flat.ambientEquatorColor);
  ExpectColorNear(RenderSettings::GetAmbientGroundColor(), flat.ambientGroundColor);
  ExpectColorNear(RenderSettings::GetAmbientLight(), flat.ambientLight);
}

// No sky may be reported as captured either, since there was none to capture from.
TEST_F(EnvironmentLightingTest, WithoutASkyboxTheCameraBackgroundShows) {
  ApplyEnvironmentLightingScheme(Set(AmbientLightMode::Flat, {1, 1, 1, 1}), engine_.GetScene());
  EXPECT_EQ(RenderSettings::GetSkybox(), nullptr);
  EXPECT_FALSE(RenderSettings::HasCapturedSky());
}

TEST_F(EnvironmentLightingTest, ASceneWithoutSunOrCameraStillGetsTheGlobalValues) {
  engine_.GetScene().Destroy(&sun_->Owner());
  engine_.GetScene().Destroy(&camera_->Owner());
  // Runs a frame after the two Destroy calls, so the scene has had a turn to drop both objects
  // before the set is applied.
  engine_.RunFrame(kFrame);
  ApplyEnvironmentLightingScheme(Set(AmbientLightMode::Flat, {1, 0, 0, 1}), engine_.GetScene());
  EXPECT_EQ(RenderSettings::GetAmbientMode(), AmbientMode::Flat);
  EXPECT_FLOAT_EQ(RenderSettings::GetReflectionIntensity(), 0.25f);
}

// Adds what a full level initialisation works with: a track parent, a drop point for the ball, and
// one environment that loop index 0 selects.
class LevelLightingTest : public EnvironmentLightingTest {
 protected:
  LevelLightingTest() {
    Scene& scene = engine_.GetScene();
    level_->trackParts = scene.CreateObject("track", &level_->Owner());
    level_->ballDropPosition = scene.CreateObject("drop", &level_->Owner());
    game_->loopIndexEnvironmentAssignments = {0};
    game_->environmentsContainer = scene.CreateObject("environments");
    scene.CreateObject("meadow", game_->environmentsContainer.Get());
  }
};

// Traced through the list: the first set makes the sun red and writes the trilight colours, the
// Day1 set is skipped by name, and the second makes the sun green. Being a skybox set, it leaves
// the ambient colours alone, so the result is a blend of both sets and their order matters.
TEST_F(LevelLightingTest, EverySetOfTheLevelsNameIsAppliedInOrderAndTheLastWins) {
  EnvironmentLightingScheme first = Set(AmbientLightMode::Trilight, {1, 0, 0, 1});
  first.schemeName = AmbientLightingSchemeName::Evening2;
  EnvironmentLightingScheme other = Set(AmbientLightMode::Flat, {0, 0, 1, 1});
  other.schemeName = AmbientLightingSchemeName::Day1;
  EnvironmentLightingScheme second;  // skybox mode: keeps the first set's trilight colours
  second.schemeName = AmbientLightingSchemeName::Evening2;
  second.directionalLightColor = {0, 1, 0, 1};
  second.skyBox.value = &sky_;
  game_->environmentLightingSchemes = {first, other, second};
  level_->environmentLightingScheme = AmbientLightingSchemeName::Evening2;

  level_->InitLevel(game_);
  ExpectColorNear(sun_->color, {0, 1, 0, 1});
  EXPECT_EQ(RenderSettings::GetAmbientMode(), AmbientMode::Skybox);
  EXPECT_EQ(RenderSettings::GetSkybox(), &sky_);
  ExpectColorNear(RenderSettings::GetAmbientSkyColor(), first.ambientSkyColor);

  // A level whose name matches no set keeps what the last level left.
  level_->environmentLightingScheme = AmbientLightingSchemeName::BonusLevel3;
  level_->InitLevel(game_);
  ExpectColorNear(sun_->color, {0, 1, 0, 1});
}

TEST_F(LevelLightingTest, OverridesPickFromTheCycleOrFromAllSets) {
  EnvironmentLightingScheme a = Set(AmbientLightMode::Flat, {1, 0, 0, 1});
  EnvironmentLightingScheme b = Set(AmbientLightMode::Flat, {0, 1, 0, 1});
  b.schemeName = AmbientLightingSchemeName::GradientCycleMember;
  game_->environmentLightingSchemes = {a, b};
  game_->gradientCycleSchemes = {b};

  // The flag selects the list that the index counts in: index 0 is the green set in the cycle but
  // the red one among all sets.
  level_->OverrideLightingScheme(0, true);
  ExpectColorNear(sun_->color, {0, 1, 0, 1});
  level_->OverrideLightingScheme(0, false);
  ExpectColorNear(sun_->color, {1, 0, 0, 1});
  // Index 1 is valid among all sets, where it would give green; the sun staying red shows that
  // there is no fallback to the longer list.
  level_->OverrideLightingScheme(1, true);  // outside the cycle: nothing changes
  ExpectColorNear(sun_->color, {1, 0, 0, 1});
}

class EnvironmentSwitchTest : public LevelFixture {
 protected:
  // Child order gives the indices used below: meadow 0, lagoon 1, canyon 2. The water is a
  // separate object outside the container, so it has to be switched on its own.
  EnvironmentSwitchTest() {
    Scene& scene = engine_.GetScene();
    SceneObject* container = scene.CreateObject("environments");
    for (const char* name : {"meadow", "lagoon", "canyon"}) scene.CreateObject(name, container);
    game_->environmentsContainer = container;
    game_->water = scene.CreateObject("water");
  }
  /// The index of the one environment shown, -1 for none, -2 for several.
  int Shown() const {
    int shown = -1;
    SceneObject* container = game_->environmentsContainer.Get();
    for (size_t i = 0; i < container->ChildCount(); ++i) {
      if (!container->Child(i)->ActiveSelf()) continue;
      // The first active child stores its index; a second turns the result into -2, and it stays
      // there for any further ones.
      shown = shown == -1 ? static_cast<int>(i) : -2;
    }
    return shown;
  }
};

TEST_F(EnvironmentSwitchTest, NormalLevelsFollowTheLoopIndexAndBonusLevelsTheirOwnId) {
  game_->loopIndexEnvironmentAssignments = {2, 0, 1};
  struct Case {
    bool useCycle;
    int loopIndex;
    int environmentId;
    int shown;
  };
  // Loop index 3 wraps to assignment 0 and so shows environment 2. Without the cycle the loop
  // index is ignored and the id is used as it is, with no wrapping: 7 shows nothing.
  const Case cases[] = {
      {true, 0, 0, 2}, {true, 2, 0, 1}, {true, 3, 0, 2}, {true, 4, 0, 0},  // 4 wraps to assignment 1
      {false, 4, 2, 2}, {false, 0, 1, 1}, {false, 0, 7, -1},              // no such child: none
  };
  for (const Case& c : cases) {
    // The cases share one scene, so each call must also hide what the case before it showed.
    game_->currentLevelLoopIndex = c.loopIndex;
    game_->SetEnvironment(c.useCycle, c.environmentId);
    EXPECT_EQ(Shown(), c.shown) << "loop " << c.loopIndex << " id " << c.environmentId;
  }
}

TEST_F(EnvironmentSwitchTest, OnlyTheLagoonOverrideShowsTheWater) {
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {1, true}, {9, false}};
  for (const auto& [environment, water] : cases) {
    // The water starts in the opposite state each time, so the check passes only if the override
    // really sets it, both on and off.
    game_->water->SetActive(!water);
    level_->OverrideEnvironment(environment);
    EXPECT_EQ(game_->water->ActiveSelf(), water) << environment;
    EXPECT_EQ(Shown(), environment < 3 ? environment : -1);
  }
}

// Wrapping an index by the length of an empty list would divide by zero, so this case needs its
// own path.
TEST_F(EnvironmentSwitchTest, NoAssignmentsHideEveryEnvironmentInsteadOfFailing) {
  game_->loopIndexEnvironmentAssignments.clear();
  game_->currentLevelLoopIndex = 3;
  game_->SetEnvironment(true, 0);
  EXPECT_EQ(Shown(), -1);
}

}  // namespace
}  // namespace rs::test
