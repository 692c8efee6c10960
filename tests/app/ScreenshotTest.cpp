// Runs the real binary in a virtual X display with Mesa's software GL and checks the PNG it
// writes of the "ui" demo.

#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/shell/BuiltInDemos.h"
#include "platform/shell/DemoStage.h"
#include "platform/shell/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace rs {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 360;
constexpr int kHeight = 780;

// The rollstack binary of this build: <build>/app/rollstack next to <build>/tests/test_app.
fs::path RollstackBinary() {
  if (const char* bin = std::getenv("ROLLSTACK_BIN"); bin != nullptr && *bin != '\0') return bin;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rollstack";
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Where the demo's title label lies in the picture, as pixel rows from the top.
struct PixelBox {
  int x0, y0, x1, y1;
};
PixelBox TitleBox() {
  Engine engine;
  std::string error;
  EXPECT_TRUE(BuildUiDemo(engine.GetScene(), error)) << error;
  UiDrawList list;
  list.Build(kWidth, kHeight);
  SceneObject* title = engine.GetScene().Find("Title");
  EXPECT_NE(title, nullptr);
  const auto* rect = title->GetComponent<RectTransform>();
  const float scale = Canvas::ScaleFor(kWidth, kHeight);
  const glm::vec3 lo = rect->LocalToCanvas() * glm::vec3(rect->LocalRect().min, 1.0f);
  const glm::vec3 hi = rect->LocalToCanvas() * glm::vec3(rect->LocalRect().Max(), 1.0f);
  return {static_cast<int>(lo.x * scale), kHeight - static_cast<int>(hi.y * scale), static_cast<int>(hi.x * scale),
          kHeight - static_cast<int>(lo.y * scale)};
}

// A square of pixels around where a world point lands in the picture, `half` pixels each way.
PixelBox AroundWorldPoint(const Vec3& world, int half) {
  Engine engine;
  std::string error;
  EXPECT_TRUE(BuildUiDemo(engine.GetScene(), error)) << error;
  const Camera* camera = Camera::Main();
  EXPECT_NE(camera, nullptr) << "the demo has no main camera";
  if (camera == nullptr) return {0, 0, 0, 0};
  const Vec3 screen = camera->WorldToScreenPoint(world, kWidth, kHeight);
  EXPECT_GT(screen.z, 0.0f) << "behind the camera";
  const int x = static_cast<int>(screen.x);
  const int y = kHeight - static_cast<int>(screen.y);
  return {x - half, y - half, x + half, y + half};
}

std::array<float, 3> MeanColour(const std::vector<uint8_t>& rgba, int width, int height, const PixelBox& box) {
  std::array<double, 3> sum{};
  int count = 0;
  for (int y = std::max(0, box.y0); y < std::min(height, box.y1); ++y) {
    for (int x = std::max(0, box.x0); x < std::min(width, box.x1); ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0;
      ++count;
    }
  }
  if (count == 0) return {-1.0f, -1.0f, -1.0f};
  return {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count), static_cast<float>(sum[2] / count)};
}

// Distance from `c` to the nearest colour of the demo's sky gradient (top to horizon to bottom).
float DistanceFromSky(const std::array<float, 3>& c) {
  const auto toVec = [](const ColorRGBA& k) { return Vec3{k.r, k.g, k.b}; };
  const Vec3 colour{c[0], c[1], c[2]};
  float best = 1e9f;
  for (const auto& [a, b] : {std::pair{DemoStage::kSkyTop, DemoStage::kSkyHorizon},
                             std::pair{DemoStage::kSkyHorizon, DemoStage::kSkyBottom}}) {
    const Vec3 from = toVec(a);
    const Vec3 along = toVec(b) - from;
    const float t = std::clamp(glm::dot(colour - from, along) / glm::dot(along, along), 0.0f, 1.0f);
    best = std::min(best, glm::length(colour - (from + along * t)));
  }
  return best;
}

// Far enough from every sky colour that software and hardware GL land on the same side; the red
// ball and the pink track are much further off than this.
constexpr float kNotSky = 0.2f;

TEST(ScreenshotTest, UiDemoRendersAPortraitPictureWithItsTitle) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  const fs::path binary = RollstackBinary();
  ASSERT_TRUE(fs::exists(binary)) << "build the rollstack target first: " << binary;
  const fs::path png = fs::temp_directory_path() / ("rs_screenshot_" + std::to_string(::getpid()) + ".png");
  fs::remove(png);

  // Leaks inside the X, D-Bus and Mesa libraries at exit are theirs, not the game's.
  const std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1024x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 "
                              "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" + binary.string() +
                              "' --demo ui --window " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                              " --frames 5 --seed 1 --log-level warn --screenshot '" + png.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << command;

  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  std::string error;
  ASSERT_TRUE(Screenshot::LoadPng(png.string(), rgba, width, height, error)) << error;
  fs::remove(png);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  EXPECT_GT(height, width) << "portrait";

  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    colours.insert(rgba[i] | (rgba[i + 1] << 8) | (rgba[i + 2] << 16));
  }
  EXPECT_GT(colours.size(), 200u) << "the picture is (nearly) uniform";

  // The title is gold (255, 209, 31) with a navy outline over a blue sky: gold pixels must be there.
  const PixelBox box = TitleBox();
  int gold = 0;
  for (int y = std::max(0, box.y0); y < std::min(height, box.y1); ++y) {
    for (int x = std::max(0, box.x0); x < std::min(width, box.x1); ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      if (std::abs(p[0] - 255) < 30 && std::abs(p[1] - 209) < 30 && std::abs(p[2] - 31) < 50) ++gold;
    }
  }
  EXPECT_GT(gold, 300) << "no title text in rows " << box.y0 << ".." << box.y1;

  // The 3D stage is under the interface: the red ball and the track in front of it must show,
  // not the sky (a renderer that draws nothing, or draws behind the sky, fails here).
  const PixelBox ball = AroundWorldPoint({DemoStage::kBallX, DemoStage::kBallY, DemoStage::kBallZ}, 8);
  const std::array<float, 3> ballColour = MeanColour(rgba, width, height, ball);
  ASSERT_GE(ballColour[0], 0.0f) << "the ball is outside the picture";
  EXPECT_GT(DistanceFromSky(ballColour), kNotSky) << "ball area colour " << ballColour[0] << ", " << ballColour[1] << ", "
                                         << ballColour[2];
  EXPECT_GT(ballColour[0], ballColour[1] + 0.2f) << "the ball is red";
  const PixelBox track = AroundWorldPoint({DemoStage::kBallX + 0.9f, 0.25f, DemoStage::kBallZ + 2.5f}, 5);
  const std::array<float, 3> trackColour = MeanColour(rgba, width, height, track);
  ASSERT_GE(trackColour[0], 0.0f) << "the track is outside the picture";
  EXPECT_GT(DistanceFromSky(trackColour), kNotSky) << "track area colour " << trackColour[0] << ", " << trackColour[1] << ", "
                                          << trackColour[2];
}

}  // namespace
}  // namespace rs
