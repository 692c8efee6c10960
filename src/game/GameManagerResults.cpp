// The outcome of a run: the progression is recorded, the publisher told, the screen dimmed and
// the result buttons shown; every button leads, through the gift workflow, the bonus level offer
// or a level break, into the next level load.

#include "game/GameManager.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"

#include "ads/AdBrokerController.h"
#include "level/LevelController.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiActions.h"
#include "track/EndPlatformController.h"

#include <string>
#include <fmt/format.h>

namespace rs {

namespace {

constexpr float kDimFadeDuration = 0.5f;
constexpr float kLostDimDelay = 2.0f;
constexpr float kBonusSkipDelay = 2.0f;

// Every result-screen button, by the names the scene binds them to.
constexpr const char* kResultActions[] = {
    "GameManager.OnNextLevelButtonHit",       "GameManager.OnTryAgainButtonHit",
    "GameManager.OnSkipLevelButtonHit",       "GameManager.OnGetMoreCoinsButtonHit",
    "GameManager.OnPlayBonusLevelButtonPressed", "GameManager.OnSkipBonusLevelButtonPressed",
    "GameManager.OnReplayLevelButtonHit"};

void SetLabelText(const Ref<TextLabel>& label, const std::string& text) {
  if (TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

// ---- outcome ---------------------------------------------------------------------------------

void GameManager::OnLevelWon() {
  gameInPlay = false;
  gameui::SetShown(skinsButton, false);
  // A won bonus level moves only the bonus index, so the normal level that was due is still next.
  // The index may end up one past the last bonus level; ShowBonusLevelOffer then falls back to the
  // first.
  if (currentLevel && currentLevel->isBonusLevel) {
    Prefs::SetInt(prefkeys::kBonusLevelIndex, currentBonusLevelIndex + 1);
    return;
  }
  // The step on and the bonus offer it earns are stored together, or a kill could drop the offer.
  const bool offer =
      showBonusLevelOfferEveryNlevels > 0 && currentUserFacingLevel % showBonusLevelOfferEveryNlevels == 0;
  // With an offer every 5 levels, winning level 10 raises the flag and winning level 11 does not.
  // An interval of zero or less turns offers off, and testing it first keeps the modulo from
  // dividing by zero.
  if (offer) {
    Prefs::SetInts({{prefkeys::kCurrentLevelIndex, currentLevelIndex + 1}, {prefkeys::kOfferBonusLevel, 1}});
  } else {
    Prefs::SetInt(prefkeys::kCurrentLevelIndex, currentLevelIndex + 1);
  }
}

// The level index is not touched, so the next load plays the same level again. The result screen
// waits until the publisher calls back.
void GameManager::OnLevelLost() {
  gameInPlay = false;
  Sdks::Publisher().LevelFailed(currentUserFacingLevelIndex, [this] { SdkLevelLostComplete(); });
}

// The result screen opens only from the publisher's callback, so nothing is dimmed and no result
// button appears before it.
void GameManager::ShowNextLevelUI() {
  gameui::SetShown(skinsButton, true);
  Sdks::Publisher().LevelCompleted(currentUserFacingLevelIndex, [this] { SdkLevelWonComplete(); });
}

void GameManager::SdkLevelWonComplete() {
  ShowResultHeading(true);
  FadeInDimPanel(0.0f, [this] { ShowLevelSuccessButtons(); });
}

void GameManager::SdkLevelLostComplete() {
  ShowResultHeading(false);
  FadeInDimPanel(kLostDimDelay, [this] { ShowLevelFailedButtons(); });
}

void GameManager::ShowResultHeading(bool won) {
  gameui::SetShown(levelCompleteText, won);
  gameui::SetShown(levelFailedText, !won);
  SetLabelText(runPointsText, std::to_string(levelCoinCount));
}

// Runs onShown when the fade completes, or at once if there is no image to fade. The tween is
// unscaled, so the buttons also arrive while game time stands still.
void GameManager::FadeInDimPanel(float delay, std::function<void()> onShown) {
  SceneObject* panel = gameui::ObjectOf(panelButtonsBackground);
  Image* image = panel != nullptr ? panel->GetComponent<Image>() : nullptr;
  if (image == nullptr) {
    // A scene without the dimming panel still shows its buttons.
    if (panel != nullptr) panel->SetActive(true);
    onShown();
    return;
  }
  panel->SetActive(true);
  // The panel is already active during the delay, so it has to be fully transparent until the fade
  // begins.
  image->SetAlpha(0.0f);
  Tween::Fade(
      *image, [image] { return image->Color(); }, [image](const ColorRGBA& c) { image->SetColor(c); },
      panelButtonsBackgroundAlpha, kDimFadeDuration)
      .SetDelay(delay)
      .SetUnscaled()
      .OnComplete(std::move(onShown));
}

bool GameManager::IsRewardedVideoAvailable() {
  AdBrokerController* broker = adBroker.Get();
  return broker != nullptr && broker->isRewardedVideoAvailable();
}

void GameManager::ShowLevelSuccessButtons() {
  // Without a video there is nothing to decline, so a single button is shown and its caption reads
  // as a plain step on.
  if (!IsRewardedVideoAvailable()) {
    SetLabelText(NextLevelButtonText, "CONTINUE");
    gameui::SetShown(NextLevelButton, true);
    return;
  }
  const bool bonus = currentLevel && currentLevel->isBonusLevel;
  // The labels show the whole multiple, including the coins already won, while ExtraCoinsOutcome
  // adds only the rest. With 40 coins and a multiplier of 2 the label reads "+80" and the video
  // adds 40.
  const int multiplier = bonus ? bonusLevelExtraCoinsRVMultiplier : 2;
  SetLabelText(GetMoreCoinsRVButtonText, "GET " + std::to_string(multiplier) + "X!");
  SetLabelText(GetMoreCoinsRVCoinCount, fmt::format("+{}", multiplier * levelCoinCount));
  gameui::SetShown(GetMoreCoinsButton, true);
  SetLabelText(NextLevelButtonText, "NO THANKS");
  gameui::SetShown(NextLevelButton, true);
  // Only the caption fades in; the button itself is already active.
  uiTween = gameui::FadeInCaption(gameui::CaptionOf(NextLevelButton), skipAdButtonDelayTime);
}

void GameManager::ShowLevelFailedButtons() {
  if (!IsRewardedVideoAvailable()) {
    gameui::SetShown(TryAgainButton, true);
    return;
  }
  gameui::SetShown(SkipLevelButton, true);
  gameui::SetShown(TryAgainButton, true);
  uiTween2 = gameui::FadeInCaption(gameui::CaptionOf(TryAgainButton), skipAdButtonDelayTime);
}

// ---- buttons ---------------------------------------------------------------------------------

void GameManager::OnNextLevelButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  gameui::SetShown(GetMoreCoinsButton, false);
  gameui::SetShown(NextLevelButton, false);
  // State 1 closes the gift panel and goes on to CheckForBonusLevel, which leads to the offer, the
  // level break or the next load.
  SetGiftWorfkflowState(1);
}

void GameManager::OnTryAgainButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  gameui::SetShown(SkipLevelButton, false);
  gameui::SetShown(TryAgainButton, false);
  // This also stops a caption fade still running on the button just hidden.
  Tween::KillAll();
  if (currentLevel && currentLevel->isBonusLevel) {
    // A lost bonus level is tried again at once, with no level break.
    Prefs::SetInt(prefkeys::kPlayBonusLevel, 1);
    LoadLevel();
    return;
  }
  // After a lost normal level the stored index has not moved, so this loads the same level again,
  // possibly after a level break.
  AdvanceToNextLevel();
}

void GameManager::OnReplayLevelButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  const int index = Prefs::GetInt(prefkeys::kCurrentLevelIndex, 0);
  const int last = static_cast<int>(levels.size()) - 1;
  // Winning has already moved the index on, so the level just won is one step back. With 30 levels
  // a stored 7 becomes 6, and 0 wraps round to 29.
  Prefs::SetInt(prefkeys::kCurrentLevelIndex, index <= 0 ? last : index - 1);
  LoadLevel();
}

// ---- bonus level offer -----------------------------------------------------------------------

void GameManager::CheckForBonusLevel() {
  // The flag stays raised when no video is available, so the offer comes after a later win.
  if (Prefs::GetInt(prefkeys::kOfferBonusLevel, 0) == 1 && IsRewardedVideoAvailable()) {
    ShowBonusLevelOffer();
    return;
  }
  AdvanceToNextLevel();
}

void GameManager::ShowBonusLevelOffer() {
  // The offer is used up once it is shown, whichever button is pressed and even if the game is
  // closed while the panel is open.
  Prefs::SetInt(prefkeys::kOfferBonusLevel, 0);
  gameui::SetShown(panelButtonsBackground, false);
  gameui::SetShown(bonusLevelOfferPanel, true);
  const int stored = Prefs::GetInt(prefkeys::kBonusLevelIndex, 0);
  // The sign is tested before the cast, which would turn a negative value into a huge one. With
  // four bonus levels a stored 4, left by winning the last one, selects index 0.
  const size_t index = stored >= 0 && static_cast<size_t>(stored) < bonusLevels.size() ? static_cast<size_t>(stored) : 0;
  const Template* offered = LevelTemplate(bonusLevels, index);
  if (Image* image = bonusLevelImage.Get(); image != nullptr && offered != nullptr) {
    // The picture is read from the template's root, so the level need not be instantiated for the
    // offer.
    const auto* level = offered->Root().GetComponent<LevelController>();
    image->SetSprite(level != nullptr ? level->bonusLevelSprite.value : nullptr);
  }
  gameui::SetShown(skipBonusLevelButton, false);
  // The way to decline appears only after the delay, counted on unscaled time so that a frozen
  // game cannot hold it back.
  Tween::DelayedCall(*this, kBonusSkipDelay, [this] { EnableBonusLevelSkipButton(); }).SetUnscaled();
}

void GameManager::EnableBonusLevelSkipButton() {
  gameui::SetShown(skipBonusLevelButton, true);
  gameui::FadeInCaption(gameui::CaptionOf(skipBonusLevelButton), 0.0f);
}

void GameManager::OnSkipBonusLevelButtonPressed() {
  PlayAudioEvent(AudioEvent::CoinHit);
  gameui::SetShown(bonusLevelOfferPanel, false);
  // A declined bonus level is passed over for good; after the last one the offers start again.
  const int stored = Prefs::GetInt(prefkeys::kBonusLevelIndex, 0);
  // With four bonus levels a stored 2 becomes 3, while 3 or anything out of range becomes 0.
  const bool fits = stored >= 0 && static_cast<size_t>(stored) + 1 < bonusLevels.size();
  Prefs::SetInt(prefkeys::kBonusLevelIndex, fits ? stored + 1 : 0);
  AdvanceToNextLevel();
}

// ---- level break -----------------------------------------------------------------------------

void GameManager::AdvanceToNextLevel() {
  const float now = static_cast<float>(Time::RealtimeSinceStartup());
  // Either condition skips the break: the level just played is below the first one that allows
  // breaks, or the interval since the last break or rewarded video has not run out.
  if (currentUserFacingLevel < noLevelBreakBeforeLevel || now < nextLevelBreakTime) {
    SetActivePlayerSkin();
    LoadLevel();
    return;
  }
  nextLevelBreakTime = now + levelBreakInterval;
  if (EndPlatformController* platform = activeEndPlatform.Get()) platform->StopConfetti();
  // The ad broker ends the break by calling CompleteLevelBreak.
  if (AdBrokerController* broker = adBroker.Get()) {
    // The load is left to CompleteLevelBreak; going on from here would load the level while the
    // break is still showing.
    broker->showLevelBreak();
    return;
  }
  // With no broker nobody would call back, so the break is completed at once and the game moves
  // on.
  CompleteLevelBreak();
}

void GameManager::CompleteLevelBreak() {
  Tween::KillAll();
  Time::SetTimeScale(defaultTimeScale);
  // The interval is counted again from the end of the break. With an interval of 60, a break from
  // second 100 to 130 allows the next one at 190, not at 160.
  nextLevelBreakTime = static_cast<float>(Time::RealtimeSinceStartup()) + levelBreakInterval;
  SetActivePlayerSkin();
  LoadLevel();
}

// ---- interface bindings ----------------------------------------------------------------------

void GameManager::RegisterResultActions() {
  // Each index must match the order of kResultActions; moving a name there without moving its line
  // here would tie a button to the wrong handler.
  UiActions::Register(kResultActions[0], [this] { OnNextLevelButtonHit(); });
  UiActions::Register(kResultActions[1], [this] { OnTryAgainButtonHit(); });
  UiActions::Register(kResultActions[2], [this] { OnSkipLevelButtonHit(); });
  UiActions::Register(kResultActions[3], [this] { OnGetMoreCoinsButtonHit(); });
  UiActions::Register(kResultActions[4], [this] { OnPlayBonusLevelButtonPressed(); });
  UiActions::Register(kResultActions[5], [this] { OnSkipBonusLevelButtonPressed(); });
  UiActions::Register(kResultActions[6], [this] { OnReplayLevelButtonHit(); });
}

// The handlers hold this object's pointer, so they must be removed before it is destroyed. Walking
// the whole array covers every name registered above.
void GameManager::UnregisterResultActions() {
  for (const char* name : kResultActions) UiActions::Unregister(name);
}

}  // namespace rs
