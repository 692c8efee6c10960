// The settings panel (haptics and sound switches, privacy page, tracking authorisation) and the
// app-rating prompt.

#include "game/GameManager.h"

#include "ads/AdBrokerController.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"
#include "level/LevelController.h"
#include "meta/SpinnerPanelController.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiActions.h"

#include <algorithm>
#include <array>

namespace rs {

namespace {

constexpr std::array<const char*, 6> kSettingsActions = {
    "GameManager.OnSettingsButtonHit",      "GameManager.OnSettingsCloseButtonHit",
    "GameManager.OnToggleHapticButtonHit",  "GameManager.OnToggleAudioButtonHit",
    "GameManager.OnPrivacyButtonHit",       "GameManager.OnDataSettingsButtonHit"};

/// Shows the picture of a switch that matches its state and hides the other.
void ShowSwitch(const Ref<Image>& onPicture, const Ref<Image>& offPicture, bool on) {
  gameui::SetShown(offPicture, !on);
  gameui::SetShown(onPicture, on);
}

}  // namespace

void GameManager::OnSettingsButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  // A second press while the panel is up (two in one frame) opens nothing more, so the one close
  // restores the time scale.
  settingsPanelOpen = true;
  UIOpen = true;
  Time::SetTimeScale(0.0f);
  gameui::SetShown(settingsPanel, true);
  ShowSwitch(vibrateButton, noVibrateButton, vibrateActive);
  ShowSwitch(audioButton, noAudioButton, audioActive);
  gameui::SetShown(dataSettingsButton, Sdks::Publisher().TrackingAuthorizationRequired());
}

void GameManager::OnSettingsCloseButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  if (!settingsPanelOpen) return;  // a stray close leaves the time scale of whatever else runs
  settingsPanelOpen = false;
  UIOpen = false;
  gameui::SetShown(settingsPanel, false);
  // A video opened from under the panel keeps the game frozen until it answers.
  const AdBrokerController* broker = AdBroker();
  if (broker == nullptr || !broker->AwaitingAnswer()) Time::SetTimeScale(defaultTimeScale);
}

void GameManager::OnToggleHapticButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  const bool on = !vibrateActive;
  ShowSwitch(vibrateButton, noVibrateButton, on);
  // The choice and the mark that the player made one are stored together: the first-session
  // default of the level load never overrides a choice.
  Prefs::SetInts({{prefkeys::kVibrateActive, on ? 1 : 0}, {prefkeys::kVibrateHasBeenConfigured, 1}});
  vibrateActive = on;
  if (on) DoHaptic(HapticKind::MediumImpact);
}

void GameManager::OnToggleAudioButtonHit() {
  const bool on = !audioActive;
  ShowSwitch(audioButton, noAudioButton, on);
  Prefs::SetInt(prefkeys::kAudioActive, on ? 1 : 0);
  audioActive = on;
  if (on) PlayAudioEvent(AudioEvent::CoinHit);
}

void GameManager::OnPrivacyButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  Sdks::Publisher().OpenPrivacyPage();
}

void GameManager::OnDataSettingsButtonHit() { Sdks::Publisher().RequestTrackingAuthorization(); }

void GameManager::ApplyFirstSessionHaptics() {
  // A player who has not scored yet and never chose in settings gets haptics on.
  if (Prefs::GetInt(prefkeys::kVibrateHasBeenConfigured, 0) != 0) return;
  Prefs::SetInt(prefkeys::kVibrateActive, 1);
  vibrateActive = true;
}

void GameManager::ShowAppRaterAfterWin() {
  const LevelController* level = currentLevel.Get();
  if (level == nullptr || level->isBonusLevel) return;
  const int shown = currentUserFacingLevelIndex;
  if (std::find(levelsToShowAppRater.begin(), levelsToShowAppRater.end(), shown) == levelsToShowAppRater.end()) {
    return;
  }
  // The level of the last prompt is stored: a replayed or re-entered win of that level, in this
  // session or a later one, asks nothing more.
  if (Prefs::HasKey(prefkeys::kAppRaterShownLevel) && Prefs::GetInt(prefkeys::kAppRaterShownLevel) >= shown) return;
  Prefs::SetInt(prefkeys::kAppRaterShownLevel, shown);
  ShowAppRater();
}

void GameManager::ShowAppRater() {
  gameui::SetShown(spinnerPanel, true);
  Sdks::Rating().Show([this] { HideSpinnerPanel(); });
}

void GameManager::RegisterSettingsActions() {
  UiActions::Register(kSettingsActions[0], [this] { OnSettingsButtonHit(); });
  UiActions::Register(kSettingsActions[1], [this] { OnSettingsCloseButtonHit(); });
  UiActions::Register(kSettingsActions[2], [this] { OnToggleHapticButtonHit(); });
  UiActions::Register(kSettingsActions[3], [this] { OnToggleAudioButtonHit(); });
  UiActions::Register(kSettingsActions[4], [this] { OnPrivacyButtonHit(); });
  UiActions::Register(kSettingsActions[5], [this] { OnDataSettingsButtonHit(); });
}

void GameManager::UnregisterSettingsActions() {
  for (const char* name : kSettingsActions) UiActions::Unregister(name);
}

}  // namespace rs
