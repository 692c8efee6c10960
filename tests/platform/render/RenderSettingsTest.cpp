/*
 * Checks how the ambient light is derived from the render settings in flat, trilight and skybox
 * mode, and how a Skybox blends its three colours by direction. Light from a skybox is a capture:
 * after SetSkybox, DynamicGIUpdate has to run before CurrentAmbient shows the new sky.
 */
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

namespace rs {
namespace {

class RenderSettingsTest : public ::testing::Test {
 protected:
  // The settings are static and outlive a test, so they are reset before it, against what ran
  // earlier, and again after it, for whatever runs next.
  void SetUp() override { RenderSettings::Reset(); }
  void TearDown() override { RenderSettings::Reset(); }
};

TEST_F(RenderSettingsTest, AmbientFollowsTheMode) {
  RenderSettings::SetAmbientLight({0.2f, 0.3f, 0.4f, 1});
  RenderSettings::SetAmbientSkyColor({1, 0, 0, 1});
  RenderSettings::SetAmbientEquatorColor({0, 1, 0, 1});
  RenderSettings::SetAmbientGroundColor({0, 0, 1, 1});

  RenderSettings::SetAmbientMode(AmbientMode::Flat);
  AmbientLight a = RenderSettings::CurrentAmbient();
  EXPECT_EQ(a.sky, (ColorRGBA{0.2f, 0.3f, 0.4f, 1}));
  // Flat mode answers with the single ambient light; the three colours set above must not leak in.
  EXPECT_EQ(a.ground, a.sky);

  RenderSettings::SetAmbientMode(AmbientMode::Trilight);
  a = RenderSettings::CurrentAmbient();
  EXPECT_EQ(a.sky, (ColorRGBA{1, 0, 0, 1}));
  EXPECT_EQ(a.equator, (ColorRGBA{0, 1, 0, 1}));
  EXPECT_EQ(a.ground, (ColorRGBA{0, 0, 1, 1}));
}

TEST_F(RenderSettingsTest, SkyboxAmbientChangesOnlyOnRefresh) {
  Skybox blue;
  // The same colour in every direction makes the result independent of how the sky is sampled:
  // blue 1 times intensity 0.5 gives 0.5.
  blue.topColor = blue.horizonColor = blue.bottomColor = {0, 0, 1, 1};
  Skybox red;
  red.topColor = red.horizonColor = red.bottomColor = {1, 0, 0, 1};
  RenderSettings::SetAmbientMode(AmbientMode::Skybox);
  RenderSettings::SetAmbientIntensity(0.5f);
  RenderSettings::SetSkybox(&blue);
  RenderSettings::DynamicGIUpdate();
  AmbientLight a = RenderSettings::CurrentAmbient();
  EXPECT_NEAR(a.sky.b, 0.5f, 1e-4f) << "intensity scales the sky's light";
  EXPECT_NEAR(a.sky.r, 0.0f, 1e-4f);

  RenderSettings::SetSkybox(&red);
  EXPECT_NEAR(RenderSettings::CurrentAmbient().sky.b, 0.5f, 1e-4f) << "still the captured blue sky";
  RenderSettings::DynamicGIUpdate();
  a = RenderSettings::CurrentAmbient();
  EXPECT_NEAR(a.sky.r, 0.5f, 1e-4f);
  EXPECT_NEAR(a.ground.r, 0.5f, 1e-4f);
}

TEST_F(RenderSettingsTest, SkyboxModeKeepsTheColoursOfThePreviousSet) {
  RenderSettings::SetAmbientMode(AmbientMode::Trilight);
  RenderSettings::SetAmbientSkyColor({0.9f, 0.1f, 0.1f, 1});
  RenderSettings::SetAmbientMode(AmbientMode::Skybox);
  RenderSettings::SetAmbientMode(AmbientMode::Trilight);
  EXPECT_EQ(RenderSettings::CurrentAmbient().sky, (ColorRGBA{0.9f, 0.1f, 0.1f, 1}));
}

TEST(SkyboxTest, GradientRunsFromBottomThroughHorizonToTop) {
  Skybox sky;
  sky.topColor = {0, 0, 1, 1};
  sky.horizonColor = {1, 1, 1, 1};
  sky.bottomColor = {0, 0, 0, 1};
  EXPECT_EQ(sky.Gradient({0, 1, 0}), (ColorRGBA{0, 0, 1, 1}));
  EXPECT_EQ(sky.Gradient({1, 0, 0}), (ColorRGBA{1, 1, 1, 1}));
  EXPECT_EQ(sky.Gradient({0, -1, 0}), (ColorRGBA{0, 0, 0, 1}));
  sky.topExponent = 3.0f;
  // Red is 1 at the horizon and 0 at the top, so the red seen 45 degrees up measures the horizon's
  // share.
  EXPECT_GT(sky.Gradient(math::Normalize(Vec3{1, 1, 0})).r, 0.2f) << "a higher exponent holds the horizon colour up";
}

}  // namespace
}  // namespace rs
