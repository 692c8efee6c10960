/*
 * Checks the state that loading leaves behind: stored sound and haptics settings, the order of
 * publisher calls, the failure caption, the object pools and the colour cycle. Each test prepares
 * the preferences or the publisher before it calls Boot or Load, because start-up acts on them.
 * The tests that withhold the ready notification use Load and step the frames themselves, then
 * check that the game is still waiting.
 */
#include "support/GameFixture.h"

#include "game/PreferenceKeys.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Time.h"
#include "platform/ui/TextLabel.h"
#include "player/PlayerController.h"

#include <algorithm>

namespace rs::test {
namespace {

using StartupTest = GameFixture;

// Gives the position of the first match, or -1 when the event never happened, so a missing event
// sorts before every recorded one.
int IndexOf(const std::vector<std::string>& events, const std::string& event) {
  auto it = std::find(events.begin(), events.end(), event);
  return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

TEST_F(StartupTest, FirstLaunchTurnsSoundAndHapticsOnAndReportsLevelZero) {
  Boot();
  // The fallback of -1 tells a key that was never written apart from a stored 0.
  EXPECT_EQ(Prefs().GetInt(prefkeys::kAudioHasBeenConfigured, -1), 1);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kAudioActive, -1), 1);
  EXPECT_EQ(Prefs().GetInt(prefkeys::kVibrateActive, -1), 1);
  EXPECT_TRUE(Game().audioActive);
  EXPECT_TRUE(Game().vibrateActive);

  const std::vector<std::string> events = JournalEvents();
  const int initialize = IndexOf(events, "publisher:Initialize");
  const int ready = IndexOf(events, "publisher:OnReady");
  const int started = IndexOf(events, "publisher:LevelStarted");
  // With this at 0 or more, a missing OnReady (-1) fails the next comparison and a missing
  // LevelStarted fails the one after, so the chain proves presence as well as order.
  ASSERT_GE(initialize, 0);
  EXPECT_LT(initialize, ready);
  EXPECT_LT(ready, started);
  EXPECT_EQ(JournalLines()[static_cast<size_t>(started)]["args"]["level"], 0);
  EXPECT_TRUE(sdks_->ContractViolations().empty());
}

TEST_F(StartupTest, ConfiguredSoundWithoutChoiceStaysOff) {
  // Only the configured flag is stored, without a choice. Start-up must then neither apply the
  // first-launch default nor write the missing key.
  Prefs().SetInt(prefkeys::kAudioHasBeenConfigured, 1);
  Boot();
  EXPECT_FALSE(Game().audioActive);
  EXPECT_FALSE(Prefs().HasKey(prefkeys::kAudioActive));
}

TEST_F(StartupTest, NothingMovesBeforeTheReadyNotification) {
  Publisher().SetSendsReady(false);
  ASSERT_TRUE(Load());
  // Thirty frames and a tap give the game ample chance to start a level too early.
  Frames(30);
  Tap();
  EXPECT_FALSE(Game().AllowPlayerUpdate());
  EXPECT_FALSE(Game().levelStarted);
  EXPECT_FALSE(Game().currentLevel);
  EXPECT_FALSE(Game().player->rb->UseGravity());
  EXPECT_TRUE(Publisher().LevelsStarted().empty());
}

struct LoadFailureCase {
  const char* errorName;
  const char* shown;
};

class LoadFailureTest : public GameFixture, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailureTest, CaptionShowsTheErrorAndTheGameKeepsWaiting) {
  // Code 7 is the same in both cases and appears in neither expected caption, so only the name
  // decides the text.
  Publisher().SetStartResult(false, PublisherError{7, GetParam().errorName});
  Publisher().SetSendsReady(false);
  ASSERT_TRUE(Load());
  Frames(2);
  EXPECT_EQ(Game().levelText->Text(), GetParam().shown);
  EXPECT_FALSE(Game().IsSdkReady());
}

INSTANTIATE_TEST_SUITE_P(Publisher, LoadFailureTest,
                         ::testing::Values(LoadFailureCase{"", "PS Load Failed"},
                                           LoadFailureCase{"NoNetwork", "NoNetwork"}));

TEST_F(StartupTest, PreloadBuildsPoolsAndAShadowBallWithoutBehaviour) {
  Boot();
  EXPECT_EQ(Game().CoinParticles().size(), 25u);
  EXPECT_EQ(Game().BallParticles().size(), 10u);
  EXPECT_EQ(Game().BonusPointsTexts().size(), 30u);
  ASSERT_TRUE(Game().shadowBall);
  SceneObject& shadow = *Game().shadowBall;
  EXPECT_FALSE(shadow.ActiveSelf());
  EXPECT_EQ(shadow.GetComponent<PlayerController>(), nullptr);
  EXPECT_EQ(shadow.GetComponent<RigidBody>(), nullptr);
  EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(StartupTest, GradientCycleTakesOnlyMembersInOrder) {
  Boot();
  // Fatal, because the next lines index both entries. Red before blue pins the order as well as
  // the membership.
  ASSERT_EQ(Game().gradientCycleSchemes.size(), 2u);
  EXPECT_EQ(Game().gradientCycleSchemes[0].directionalLightColor, (ColorRGBA{1, 0, 0, 1}));
  EXPECT_EQ(Game().gradientCycleSchemes[1].directionalLightColor, (ColorRGBA{0, 0, 1, 1}));
  // The scheme left out of the progression is still reachable by index, never by the cycle.
  EXPECT_EQ(Game().cycledTrackColorSchemes.size(), 2u);
  EXPECT_EQ(Game().trackColorSchemes.size(), 3u);
}

}  // namespace
}  // namespace rs::test
