/*
 * Checks the feedback the game gives through sounds, haptics and the debug text label. Sounds are
 * read back from the journal's audio entries and haptics from what the fixture's device recorded.
 * The stored switches are written before Boot, so the game starts with them.
 */
#include "support/GameFixture.h"

#include "platform/ui/TextLabel.h"

#include <regex>

namespace rs::test {
namespace {

using FeedbackTest = GameFixture;

// The order matters: EverySoundEventPlaysUnderItsName checks the first entry, the one at index 6
// and the last, and expects ten sounds in all.
constexpr AudioEvent kAllEvents[] = {AudioEvent::CoinHit,   AudioEvent::StackItemPickedUp, AudioEvent::Jump,
                                     AudioEvent::WallHit,   AudioEvent::ChestHit,          AudioEvent::EndHit,
                                     AudioEvent::BallCrush, AudioEvent::PlayerLost,        AudioEvent::SpeedBoost,
                                     AudioEvent::LavaHit};

// Keeps the journal's order, so a position in the result can be compared with a position in
// kAllEvents.
std::vector<std::string> SoundsPlayed(const std::vector<nlohmann::json>& lines) {
  std::vector<std::string> sounds;
  for (const nlohmann::json& line : lines) {
    if (line["source"] == "audio") sounds.push_back(line["args"]["event"].get<std::string>());
  }
  return sounds;
}

TEST_F(FeedbackTest, EverySoundEventPlaysUnderItsName) {
  Boot();
  // Sounds already journalled during start-up are counted here and subtracted below.
  const size_t before = SoundsPlayed(JournalLines()).size();
  for (AudioEvent e : kAllEvents) Game().PlayAudioEvent(e);
  // This eleventh call must add no entry, so the total stays at ten and LavaHit stays last.
  Game().PlayAudioEvent(static_cast<AudioEvent>(42));
  const std::vector<std::string> sounds = SoundsPlayed(JournalLines());
  ASSERT_EQ(sounds.size() - before, 10u) << "an unknown event plays nothing";
  EXPECT_EQ(sounds[before], "CoinHit");
  EXPECT_EQ(sounds[before + 6], "BallCrush");
  EXPECT_EQ(sounds.back(), "LavaHit");
}

TEST_F(FeedbackTest, SoundSwitchOffSilencesEverything) {
  Prefs().SetInt("AudioHasBeenConfigured", 1);
  Prefs().SetInt("AudioActive", 0);
  Boot();
  for (AudioEvent e : kAllEvents) Game().PlayAudioEvent(e);
  Game().ActivateNextBallPointParticle(Vec3{0}, nullptr);
  // No start-up count is subtracted here, so a sound played during Boot would fail the test too.
  EXPECT_TRUE(SoundsPlayed(JournalLines()).empty());
}

struct HapticCase {
  const char* name;
  bool vibrate, supported;
  // The one-shots expected, in order, after a HeavyImpact and then a Failure request.
  std::vector<HapticKind> played;
  bool continuousStarts;
};

class HapticSwitchTest : public GameFixture, public ::testing::WithParamInterface<HapticCase> {};

TEST_P(HapticSwitchTest, FollowsTheSwitchAndTheDeviceSupport) {
  const HapticCase& c = GetParam();
  Haptics().SetSupported(c.supported);
  Prefs().SetInt("CurrentScore", 1);  // a scored player keeps the stored switch
  Prefs().SetInt("VibrateActive", c.vibrate ? 1 : 0);
  Boot();
  // Drops whatever start-up recorded, so the counts below cover only the calls made here.
  Haptics().Clear();
  Game().DoHaptic(HapticKind::HeavyImpact);
  Game().DoHaptic(HapticKind::Failure);
  Game().StartContinuousHaptic();
  EXPECT_EQ(Haptics().OneShots(), c.played);
  EXPECT_EQ(Haptics().ContinuousStarts(), c.continuousStarts ? 1 : 0);
  Game().StopContinuousHaptic();
  EXPECT_EQ(Haptics().ContinuousStops(), 1) << "stopping ignores the switches";
}

// Without device support both requests arrive as LightImpact and the continuous haptic does not
// start; with the switch off nothing is played at all.
INSTANTIATE_TEST_SUITE_P(
    Switches, HapticSwitchTest,
    ::testing::Values(HapticCase{"On", true, true, {HapticKind::HeavyImpact, HapticKind::Failure}, true},
                      HapticCase{"Unsupported", true, false, {HapticKind::LightImpact, HapticKind::LightImpact}, false},
                      HapticCase{"Off", false, true, {}, false}),
    [](const ::testing::TestParamInfo<HapticCase>& info) { return std::string(info.param.name); });

TEST_F(FeedbackTest, DebugLogShowsTimedLinesOnlyWhenEnabled) {
  Boot();
  Game().debugText->SetText("");
  Game().enableDebugText = false;
  Game().WriteToDebugText("hidden");
  EXPECT_EQ(Game().debugText->Text(), "");

  Game().enableDebugText = true;
  Game().WriteToDebugText("first");
  Game().WriteToDebugText("second");
  // regex_match must cover the whole text, so this demands exactly two lines in call order, and a
  // leftover "hidden" would fail.
  const std::regex line("\\d\\d:\\d\\d:\\d\\d - first\n\\d\\d:\\d\\d:\\d\\d - second\n");
  EXPECT_TRUE(std::regex_match(Game().debugText->Text(), line)) << Game().debugText->Text();
}

}  // namespace
}  // namespace rs::test
