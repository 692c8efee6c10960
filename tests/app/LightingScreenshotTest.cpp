// Two levels lit by different lighting sets, photographed by the game itself under a virtual
// display: the sky and the track must look different. Skips where there is no xvfb-run, no game
// binary, or a game without the `--level` option.

#include "platform/shell/Screenshot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace rs::test {
namespace {

namespace fs = std::filesystem;

/// The game binary: $ROLLSTACK_BIN, else the one built next to this test's folder.
fs::path GameBinary() {
  if (const char* bin = std::getenv("ROLLSTACK_BIN")) return bin;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : self.parent_path().parent_path() / "app" / "rollstack";
}

/// Output of a shell command, or "" when it cannot run.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    pclose(pipe);
  }
  return out;
}

struct Shot {
  std::vector<uint8_t> rgba;  // top row first
  int width = 0;
  int height = 0;

  /// Mean colour (0..1) of the rectangle given in fractions of the image, measured from the top.
  std::array<float, 3> Mean(float x0, float x1, float y0, float y1) const {
    std::array<double, 3> sum{};
    int count = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y) {
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        for (int c = 0; c < 3; ++c) sum[c] += p[c] / 255.0;
        ++count;
      }
    }
    return {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count), static_cast<float>(sum[2] / count)};
  }
};

float Difference(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

class LightingScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Capture("command -v xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
    binary_ = GameBinary();
    if (!fs::exists(binary_)) GTEST_SKIP() << "no game binary at " << binary_ << " (set ROLLSTACK_BIN)";
    if (Capture(binary_.string() + " --help 2>&1").find("--level") == std::string::npos) {
      GTEST_SKIP() << binary_ << " has no --level option yet";
    }
    dir_ = fs::temp_directory_path() / ("rollstack_lighting_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  /// Plays user-facing level `level` on a fresh store and photographs it after a second.
  Shot Photograph(int level) {
    const fs::path png = dir_ / ("level" + std::to_string(level) + ".png");
    const fs::path prefs = dir_ / ("prefs" + std::to_string(level) + ".db");
    // `timeout` makes a stuck display or game fail the test instead of hanging it.
    const std::string command = "timeout -k 5 120 xvfb-run -a -s '-screen 0 720x1400x24' " + binary_.string() +
                                " --level " + std::to_string(level) + " --frames 60 --seed 1 --log-level warn" +
                                " --prefs " + prefs.string() + " --screenshot " + png.string() + " 2>&1";
    const std::string output = Capture(command);
    Shot shot;
    std::string error;
    EXPECT_TRUE(Screenshot::LoadPng(png.string(), shot.rgba, shot.width, shot.height, error))
        << error << "\n" << command << "\n" << output;
    return shot;
  }

  fs::path binary_;
  fs::path dir_;
};

// Level 1 starts both cycles; by level 9 the lighting cycle has moved on twice and the track
// colours once, so both levels are lit and coloured differently.
TEST_F(LightingScreenshotTest, TwoLightingSetsDifferInTheSkyAndOnTheTrack) {
  const Shot first = Photograph(1);
  const Shot later = Photograph(9);
  ASSERT_FALSE(first.rgba.empty());
  ASSERT_FALSE(later.rgba.empty());
  ASSERT_EQ(first.width, later.width);
  // The sky fills the top of the portrait view; the platform spreads below the ball, which rides
  // in the middle of the screen, so the track is sampled beside it.
  const float sky = Difference(first.Mean(0.0f, 1.0f, 0.0f, 0.08f), later.Mean(0.0f, 1.0f, 0.0f, 0.08f));
  const float track = Difference(first.Mean(0.15f, 0.35f, 0.58f, 0.66f), later.Mean(0.15f, 0.35f, 0.58f, 0.66f));
  EXPECT_GT(sky, 0.06f);
  EXPECT_GT(track, 0.06f);
}

}  // namespace
}  // namespace rs::test
