/*
 * Checks the settings panel with its haptics, sound, tracking and privacy buttons, and the rating
 * prompt shown after listed wins. Tests boot the main scene, press buttons by action name and read
 * the result from the game's flags, the stored preferences, the visible objects and the fakes that
 * record sounds, vibrations and publisher calls. Opening the panel freezes the game and closing it
 * sets the time scale back, so several tests follow the panel's open flag together with the time
 * scale. The recorders keep counting from the boot on, so sounds and vibrations are compared with
 * a count taken just before the press.
 */
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "meta/SpinnerPanelController.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <string>

namespace rs::test {
namespace {

constexpr const char* kMainScene = "scenes/main.json";

class SettingsTest : public GameFixture {
 protected:
  // An unset reference counts as not shown. The whole chain of parents has to be active, so a
  // button inside a closed panel is not shown whatever its own state; tests open the panel before
  // they ask.
  static bool Shown(const RefBase& ref) {
    const SceneObject* object = gameui::ObjectOf(ref);
    return object != nullptr && object->ActiveInHierarchy();
  }
  // Counts each sound started since the journal began, not just button clicks, so only the
  // difference between two calls says anything about a press.
  int Clicks() const {
    const std::vector<std::string> events = JournalEvents();
    return static_cast<int>(std::count(events.begin(), events.end(), "audio:Play"));
  }
  int Haptics() { return static_cast<int>(sdks_->Haptics().OneShots().size()); }
  void OpenSettings() { PressButton("GameManager.OnSettingsButtonHit"); }
};

TEST_F(SettingsTest, HapticsSwitchStoresTheChoiceAndOnlySwitchingOnVibrates) {
  Boot(kMainScene);
  ASSERT_EQ(Game().scoreText->Text(), "0");
  ASSERT_TRUE(Game().vibrateActive) << "haptics start on for a player who never chose";
  OpenSettings();
  EXPECT_TRUE(Shown(Game().vibrateButton));
  EXPECT_FALSE(Shown(Game().noVibrateButton));

  const int before = Haptics();
  PressButton("GameManager.OnToggleHapticButtonHit");
  EXPECT_FALSE(Game().vibrateActive);
  EXPECT_EQ(Prefs().GetInt("VibrateActive", -1), 0);
  // This flag is what tells a stored 0 from a player who never chose and starts with haptics on.
  EXPECT_EQ(Prefs().GetInt("VibrateHasBeenConfigured", -1), 1);
  EXPECT_TRUE(Shown(Game().noVibrateButton));
  EXPECT_FALSE(Shown(Game().vibrateButton));
  EXPECT_EQ(Haptics(), before) << "switching off gives no feedback";

  PressButton("GameManager.OnToggleHapticButtonHit");
  EXPECT_TRUE(Game().vibrateActive);
  EXPECT_EQ(Prefs().GetInt("VibrateActive", -1), 1);
  EXPECT_TRUE(Shown(Game().vibrateButton));
  // Fatal, because back() below must not be called on an empty list.
  ASSERT_EQ(Haptics(), before + 1) << "switching on vibrates once";
  if (Game().deviceSupportsHaptic) {
    EXPECT_EQ(sdks_->Haptics().OneShots().back(), HapticKind::MediumImpact);
  }
}

TEST_F(SettingsTest, SoundSwitchClicksOnlyAfterSwitchingOn) {
  Boot(kMainScene);
  ASSERT_TRUE(Game().audioActive);
  OpenSettings();
  EXPECT_TRUE(Shown(Game().audioButton));
  // Read after the panel was opened, so a click made by the settings button itself is not counted.
  int clicks = Clicks();
  PressButton("GameManager.OnToggleAudioButtonHit");
  EXPECT_FALSE(Game().audioActive);
  EXPECT_EQ(Prefs().GetInt("AudioActive", -1), 0);
  EXPECT_TRUE(Shown(Game().noAudioButton));
  EXPECT_FALSE(Shown(Game().audioButton));
  EXPECT_EQ(Clicks(), clicks) << "switching sound off is silent";

  PressButton("GameManager.OnToggleAudioButtonHit");
  EXPECT_TRUE(Game().audioActive);
  EXPECT_EQ(Prefs().GetInt("AudioActive", -1), 1);
  EXPECT_TRUE(Shown(Game().audioButton));
  EXPECT_EQ(Clicks(), clicks + 1) << "switching sound on plays the click";
}

// A player's choice outlives level loads while the score is still 0, and a restart.
TEST_F(SettingsTest, ChoicesSurviveALevelLoadAndARestart) {
  Boot(kMainScene);
  OpenSettings();
  PressButton("GameManager.OnToggleHapticButtonHit");
  PressButton("GameManager.OnToggleAudioButtonHit");
  // Closing first sets the game going again, so the level load below does not run behind an open
  // panel.
  PressButton("GameManager.OnSettingsCloseButtonHit");
  Game().OnReplayLevelButtonHit();
  Frames(2);
  ASSERT_EQ(Game().scoreText->Text(), "0");
  EXPECT_FALSE(Game().vibrateActive) << "a level load switched haptics back on";
  EXPECT_EQ(Prefs().GetInt("VibrateActive", -1), 0);
  EXPECT_FALSE(Game().audioActive);
}

TEST_F(SettingsTest, AStoredChoiceIsReadAtStartAndShownInThePanel) {
  // The stored values and their configured flags all go in before the boot, because the game reads
  // the choices at its start and the panel only displays them.
  Prefs().SetInt(prefkeys::kVibrateActive, 0);
  Prefs().SetInt(prefkeys::kVibrateHasBeenConfigured, 1);
  Prefs().SetInt(prefkeys::kAudioHasBeenConfigured, 1);
  Prefs().SetInt(prefkeys::kAudioActive, 0);
  Boot(kMainScene);
  EXPECT_FALSE(Game().vibrateActive);
  EXPECT_FALSE(Game().audioActive);
  OpenSettings();
  EXPECT_TRUE(Shown(Game().noVibrateButton));
  EXPECT_FALSE(Shown(Game().vibrateButton));
  EXPECT_TRUE(Shown(Game().noAudioButton));
  EXPECT_FALSE(Shown(Game().audioButton));
}

TEST_F(SettingsTest, ThePanelFreezesTheGameAndOneCloseRestoresItAfterTwoOpens) {
  Boot(kMainScene);
  const float normal = Time::TimeScale();
  OpenSettings();
  // The time scale is already 0 at the second press. If that press saved it as the scale to return
  // to, the close would leave the game frozen for good.
  OpenSettings();  // two presses in one frame
  EXPECT_TRUE(Shown(Game().settingsPanel));
  EXPECT_TRUE(Game().UIOpen);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  Frames(5);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  PressButton("GameManager.OnSettingsCloseButtonHit");
  EXPECT_FALSE(Shown(Game().settingsPanel));
  EXPECT_FALSE(Game().UIOpen);
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
  // Compared with the scale measured before the panel opened as well as with the default, so a
  // default that differs from the scale really in use would show.
  EXPECT_EQ(Time::TimeScale(), normal);
  PressButton("GameManager.OnSettingsCloseButtonHit");  // a stray close changes nothing
  EXPECT_EQ(Time::TimeScale(), normal);
}

// The skins button stays free to press beside the settings card: pressed, it opens nothing, so
// the one close sets the game going with no panel left over it.
TEST_F(SettingsTest, TheSkinsButtonOpensNothingOverThePanel) {
  Boot(kMainScene);
  OpenSettings();
  const int clicks = Clicks();
  PressButton("GameManager.OnSkinButtonPressed");
  EXPECT_FALSE(Shown(Game().skinsUiPanel));
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_TRUE(Game().UIOpen);
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  PressButton("GameManager.OnSettingsCloseButtonHit");
  EXPECT_FALSE(Shown(Game().settingsPanel));
  EXPECT_FALSE(Shown(Game().skinsUiPanel));
  EXPECT_FALSE(Game().UIOpen);
  EXPECT_EQ(Time::TimeScale(), Game().defaultTimeScale);
  PressButton("GameManager.OnSkinButtonPressed");
  EXPECT_TRUE(Shown(Game().skinsUiPanel)) << "with the settings closed the shop opens";
}

class DataSettingsTest : public SettingsTest, public testing::WithParamInterface<bool> {};

// Runs for a device that requires the request and for one that does not. Only the button's
// visibility differs; the action itself reaches the publisher in both.
TEST_P(DataSettingsTest, TheTrackingButtonShowsOnlyWhereTheRequestIsRequired) {
  const bool required = GetParam();
  Publisher().SetTrackingRequired(required);
  Boot(kMainScene);
  OpenSettings();
  EXPECT_EQ(Shown(Game().dataSettingsButton), required);
  const int clicks = Clicks();
  // The press runs the action by its name, so it works even in the case where the button is
  // hidden.
  PressButton("GameManager.OnDataSettingsButtonHit");
  EXPECT_EQ(Clicks(), clicks) << "the tracking request makes no sound";
  const std::vector<std::string>& calls = Publisher().Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "RequestTrackingAuthorization"), calls.end());
  PressButton("GameManager.OnPrivacyButtonHit");
  EXPECT_EQ(Publisher().PrivacyPageOpens(), 1);
  EXPECT_EQ(Clicks(), clicks + 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, DataSettingsTest, testing::Bool());

class AppRaterTest : public SettingsTest {
 protected:
  // The level's index is known only after the boot, so the list is replaced then; the listed level
  // is the one being played.
  void BootListed() {
    Boot(kMainScene);
    Game().levelsToShowAppRater = {Game().currentUserFacingLevelIndex};
  }
  FakeRatingPrompt& Rating() { return sdks_->Rating(); }
};

TEST_F(AppRaterTest, AListedWinShowsThePromptOnceUnderTheSpinner) {
  BootListed();
  // The prompt has to stay open for the spinner to be seen; it is closed by hand further down.
  Rating().SetAutoClose(false);
  Game().SetGiftWorfkflowState(1);
  EXPECT_EQ(Rating().ShowCount(), 1);
  EXPECT_TRUE(Shown(Game().spinnerPanel));
  Game().SetGiftWorfkflowState(1);  // the same win entered again
  EXPECT_EQ(Rating().ShowCount(), 1);
  Rating().Close(5);
  Frames(2);
  EXPECT_FALSE(Shown(Game().spinnerPanel));
  EXPECT_FALSE(Game().UIOpen);

  const int level = Game().currentUserFacingLevelIndex;
  Game().OnTryAgainButtonHit();  // winning the same level again asks nothing more
  Frames(2);
  // If the retry had moved to another level, the prompt would stay away just because that level is
  // not listed, and the last check would prove nothing.
  ASSERT_EQ(Game().currentUserFacingLevelIndex, level);
  Game().SetGiftWorfkflowState(1);
  EXPECT_EQ(Rating().ShowCount(), 1);
}

TEST_F(AppRaterTest, NeitherABonusLevelNorAnUnlistedLevelShowsIt) {
  BootListed();
  // One condition is broken at a time: first a listed level that is a bonus level, then a normal
  // level that is not listed. Each has to hold the prompt back by itself.
  Game().currentLevel->isBonusLevel = true;
  Game().SetGiftWorfkflowState(1);
  EXPECT_EQ(Rating().ShowCount(), 0);
  Game().currentLevel->isBonusLevel = false;
  // The list is not empty but names only the next level, so the index has to be compared for the
  // prompt to stay away.
  Game().levelsToShowAppRater = {Game().currentUserFacingLevelIndex + 1};
  Game().SetGiftWorfkflowState(1);
  EXPECT_EQ(Rating().ShowCount(), 0);
}

}  // namespace
}  // namespace rs::test
