/*
 * Renders a small scene, a ground plane with a red box on it, into an offscreen GL context and
 * judges the picture by a few pixels or by the draw statistics. The context is shared by the whole
 * run, while each test has its own RenderSystem, set up and shut down around it. Tests usually
 * draw, change one setting, draw again and compare the same spot in both pictures. The sampled
 * spots depend on the camera pose and the objects placed in SetUp.
 */
#include "platform/render/RenderSystem.h"

#include "platform/render/OffscreenGlContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "support/RenderFixture.h"

namespace rs {
namespace {

using test::RenderFixture;

constexpr int kWidth = 90;
constexpr int kHeight = 160;

// One context for the whole run, never torn down: the software GL driver leaves allocations
// behind when a context is destroyed, which the leak checker would report.
OffscreenGlContext* SharedContext(std::string& error) {
  // Kept beside the context so that every call, not just the one that tried to create it, can
  // report why there is none. It must be declared first, because the initialiser below writes to
  // it.
  static std::string createError;
  // The initialiser runs once, so a failed creation is remembered as null and not tried again.
  static OffscreenGlContext* context = [] {
    auto* c = new OffscreenGlContext();
    if (c->Create(kWidth, kHeight, createError)) return c;
    delete c;
    return static_cast<OffscreenGlContext*>(nullptr);
  }();
  error = createError;
  return context;
}

// Renders small scenes offscreen and reads pixels back. Skips where no GL context can be had.
class RenderSystemTest : public RenderFixture {
 protected:
  void SetUp() override {
    std::string error;
    context_ = SharedContext(error);
    // Skipping leaves SetUp at once and the test body does not run, but gtest still calls
    // TearDown, which is why that checks for null.
    if (context_ == nullptr) GTEST_SKIP() << "no offscreen GL: " << error;
    // Another test may have left its own context current.
    context_->MakeCurrent();
    // Needs the context made current above, since GL calls act on whichever context is current.
    ASSERT_TRUE(system_.InitGl(error)) << error;
    system_.SetViewport(kWidth, kHeight);
    camera_->Owner().SetPosition({0, 4, -8});
    camera_->Owner().LookAt({0, 0, 2});
    AddRenderer("plane:width=40,length=40", {0, 0, 0}, MakeMaterial({0.9f, 0.9f, 0.9f, 1}));
    AddRenderer("roundedBox:size=2", {0, 1, 2}, MakeMaterial({0.9f, 0.2f, 0.3f, 1}));
  }
  void TearDown() override {
    if (context_ != nullptr) system_.ShutdownGl();
  }

  // Binds the offscreen target before rendering, so that the pixels read back are those of this
  // frame.
  std::vector<uint8_t> Draw() {
    context_->Bind();
    system_.Render(GetEngine());
    return context_->ReadPixels();
  }
  // Takes a spot as fractions of the picture, with fy counted from the bottom: 0.97 is sky, 0.15
  // is ground. For example (0.5, 0.97) is pixel (45, 155). Fractions must stay below 1, as 1 would
  // give a column or row past the last.
  ColorRGBA At(const std::vector<uint8_t>& pixels, float fx, float fy) const {
    return context_->Pixel(pixels, static_cast<int>(fx * kWidth), static_cast<int>(fy * kHeight));
  }
  // Sums the differences of red, green and blue and ignores alpha. With 8-bit pixels the limit of
  // 0.02 used below leaves room for about five steps of 1/255 in total.
  static float Difference(const ColorRGBA& a, const ColorRGBA& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }

  OffscreenGlContext* context_ = nullptr;
  RenderSystem system_;
};

TEST_F(RenderSystemTest, AmbientModesLookDifferent) {
  RenderSettings::SetAmbientLight({0.6f, 0.1f, 0.1f, 1});
  RenderSettings::SetAmbientSkyColor({0.1f, 0.2f, 0.9f, 1});
  RenderSettings::SetAmbientEquatorColor({0.1f, 0.6f, 0.2f, 1});
  RenderSettings::SetAmbientGroundColor({0.3f, 0.3f, 0.1f, 1});
  RenderSettings::SetAmbientMode(AmbientMode::Flat);
  const auto flat = Draw();
  RenderSettings::SetAmbientMode(AmbientMode::Trilight);
  const auto trilight = Draw();
  RenderSettings::SetAmbientMode(AmbientMode::Skybox);
  std::string error;
  const Skybox* day = RenderAssets::FindSkybox("day", error);
  ASSERT_NE(day, nullptr) << error;
  RenderSettings::SetSkybox(day);
  // Without this refresh the ambient light would not come from the skybox just set.
  RenderSettings::DynamicGIUpdate();
  const auto skybox = Draw();
  // The ground in front of the box and the box itself.
  for (const auto& [fx, fy] : {std::pair{0.5f, 0.15f}, std::pair{0.5f, 0.5f}}) {
    EXPECT_GT(Difference(At(flat, fx, fy), At(trilight, fx, fy)), 0.1f) << fx << "," << fy;
    EXPECT_GT(Difference(At(flat, fx, fy), At(skybox, fx, fy)), 0.1f) << fx << "," << fy;
    EXPECT_GT(Difference(At(trilight, fx, fy), At(skybox, fx, fy)), 0.1f) << fx << "," << fy;
  }
}

TEST_F(RenderSystemTest, SkyShowsOnlyWithASkyboxElseTheBackground) {
  camera_->backgroundColor = {1, 0, 1, 1};
  const auto none = Draw();
  EXPECT_LT(Difference(At(none, 0.5f, 0.97f), {1, 0, 1, 1}), 0.02f);
  std::string error;
  RenderSettings::SetSkybox(RenderAssets::FindSkybox("evening", error));
  const auto evening = Draw();
  EXPECT_GT(Difference(At(evening, 0.5f, 0.97f), {1, 0, 1, 1}), 0.3f);
  RenderSettings::SetSkybox(RenderAssets::FindSkybox("day", error));
  EXPECT_GT(Difference(At(Draw(), 0.5f, 0.97f), At(evening, 0.5f, 0.97f)), 0.2f) << "the sky changes with the set";
  // The day sky is still set here, so this shows that SolidColor wins over a skybox.
  camera_->clearMode = CameraClear::SolidColor;
  EXPECT_LT(Difference(At(Draw(), 0.5f, 0.97f), {1, 0, 1, 1}), 0.02f);
}

TEST_F(RenderSystemTest, EmissionLightsAPiece) {
  MeshRenderer* pad = AddRenderer("box:x=2,y=0.2,z=2", {0, 0.1f, -3}, MakeMaterial({0.2f, 0.2f, 0.2f, 1}));
  const auto dark = Draw();
  pad->SetColor("_EmissionColor", ColorRGBA::White());
  const auto lit = Draw();
  const ColorRGBA before = At(dark, 0.5f, 0.2f);
  const ColorRGBA after = At(lit, 0.5f, 0.2f);
  // The pad's base colour is a dark 0.2 grey, which leaves the channels room to rise by this much
  // before they saturate.
  EXPECT_GT(after.r + after.g + after.b, before.r + before.g + before.b + 0.5f);
}

TEST_F(RenderSystemTest, ManyCoinsStayInFewDrawCalls) {
  std::string error;
  const Material* gold = RenderAssets::FindMaterial("coin_gold", error);
  ASSERT_NE(gold, nullptr) << error;
  for (int i = 0; i < 500; ++i) AddRenderer("coin", {(i % 10) - 4.5f, 0.6f, static_cast<float>(i / 10)}, gold);
  SceneObject* fx = GetScene().CreateObject("sparkle");
  fx->AddComponent<ParticleSystem>()->material.value = RenderAssets::FindMaterial("particle_sparkle", error);
  // Only the statistics of this one frame matter, so the pixels are dropped.
  Draw();
  EXPECT_GT(system_.LastStats().instances, 100);
  EXPECT_GT(system_.LastStats().particles, 0);
  EXPECT_LE(system_.LastDrawCalls(), 12) << "shadow, scene and particle passes batch the coins";
}

TEST_F(RenderSystemTest, DebugLinesDrawOverTheSceneOnlyWhileASourceIsSet) {
  // A vertical line down the middle of the view, through the box (outlines inside solids show).
  const auto plain = Draw();
  system_.SetDebugLineSource([](DebugLines& out) {
    out.Add({0, -1, 2}, {0, 4, 2}, {0, 1, 0, 1});
    out.Add({0.05f, -1, 2}, {0.05f, 4, 2}, {0, 1, 0, 1});
  });
  const auto lined = Draw();
  EXPECT_EQ(system_.LastDebugLines().Count(), 2u);
  int green = 0;
  // Scans the whole middle row, because a thin line may land a column away from the exact centre.
  for (int x = 0; x < kWidth; ++x) {
    const ColorRGBA c = context_->Pixel(lined, x, kHeight / 2);
    if (c.g > 0.9f && c.r < 0.1f && c.b < 0.1f) ++green;
  }
  EXPECT_GE(green, 1) << "no line across the middle row";
  EXPECT_LT(Difference(At(lined, 0.1f, 0.5f), At(plain, 0.1f, 0.5f)), 0.02f) << "the lines changed pixels away from them";

  // An empty function removes the source; the next frame must collect no lines and look as it did
  // before.
  system_.SetDebugLineSource({});
  const auto cleared = Draw();
  EXPECT_EQ(system_.LastDebugLines().Count(), 0u);
  EXPECT_LT(Difference(At(cleared, 0.5f, 0.5f), At(plain, 0.5f, 0.5f)), 0.02f);
}

}  // namespace
}  // namespace rs
