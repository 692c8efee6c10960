/*
 * Plays one scripted pointer run twice, each time in a fresh fixture, and demands identical
 * results. Play feeds the script to the engine as a system, then joins the journal and the final
 * positions of body, ball visual and camera into one string for comparison.
 */
#include "support/PlayerFixture.h"

#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace rs::test {
namespace {

// A run steered by a script: launch, drag right, drag back left, let go.
const char* const kScript =
    "{\"t\": 0.600000, \"x\": 0.500000, \"y\": 0.200000, \"down\": true}\n"
    "{\"t\": 0.700000, \"x\": 0.600000, \"y\": 0.200000, \"down\": true}\n"
    "{\"t\": 0.900000, \"x\": 0.800000, \"y\": 0.200000, \"down\": true}\n"
    "{\"t\": 1.300000, \"x\": 0.400000, \"y\": 0.200000, \"down\": true}\n"
    "{\"t\": 1.500000, \"x\": 0.400000, \"y\": 0.200000, \"down\": false}\n";

struct ScriptedRun : PlayerFixture {
  // The fixture is created as a plain local, not through TEST_F, so gtest's pure virtual body
  // needs a definition, and gtest calls neither SetUp nor TearDown on it.
  void TestBody() override {}
  using PlayerFixture::Game;
  using PlayerFixture::Player;

  /// Plays the script for `seconds` and returns the journal and the rig's final pose.
  std::string Play(double seconds) {
    std::string error;
    std::unique_ptr<InputScript> script = InputScript::ParseReplay("script", kScript, input_, error);
    EXPECT_NE(script, nullptr) << error;
    engine_.AddSystem(script.get());
    Seconds(seconds);
    // The script is owned here and destroyed on return, so the engine must let go of its pointer
    // first.
    engine_.RemoveSystem(script.get());
    std::string out;
    for (const auto& line : JournalLines()) out += line.dump() + "\n";
    const Vec3 body = Body().Position();
    const Vec3 ball = Player().playerBall->Position();
    const Vec3 cam = Rig().cam->Position();
    char pose[256];
    // %a writes the exact binary value in hexadecimal, so a difference in the last bit is not
    // rounded away.
    std::snprintf(pose, sizeof pose, "%a %a %a | %a %a %a | %a %a %a", body.x, body.y, body.z, ball.x, ball.y, ball.z,
                  cam.x, cam.y, cam.z);
    return out + pose;
  }
};

TEST(PlayerReplayTest, TheSameScriptGivesTheSameRunByteForByte) {
  std::string first;
  std::string second;
  {
    ScriptedRun run;
    first = run.Play(4.0);
    // Two runs in which the script did nothing would match as well; these checks rule that out.
    EXPECT_TRUE(run.Game().levelStarted);
    EXPECT_NE(run.Player().slideAnchor->LocalPosition().x, 0.0f);
  }
  {
    ScriptedRun run;
    second = run.Play(4.0);
  }
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace rs::test
