// The outcome of a run. This first version records the progression, tells the publisher and
// dims the screen; the result buttons, the bonus offer and the level break come with the result
// flow, and the video outcomes with the rewarded videos.

#include "game/GameManager.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"

#include "level/LevelController.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rs {

namespace {

constexpr float kDimFadeDuration = 0.5f;
constexpr float kLostDimDelay = 2.0f;

/// Shows the dimming panel from transparent and fades it to `alpha` on unscaled time.
void FadeInDimPanel(const Ref<RectTransform>& panel, float alpha, float delay) {
  if (!panel) return;
  panel->Owner().SetActive(true);
  auto* image = panel->GetComponent<Image>();
  if (image == nullptr) return;
  image->SetAlpha(0.0f);
  Tween::Fade(
      *image, [image] { return image->Color(); }, [image](const ColorRGBA& c) { image->SetColor(c); }, alpha,
      kDimFadeDuration)
      .SetDelay(delay)
      .SetUnscaled();
}

}  // namespace

void GameManager::OnLevelWon() {
  gameInPlay = false;
  gameui::SetShown(skinsButton, false);
  if (currentLevel && currentLevel->isBonusLevel) {
    Prefs::SetInt(prefkeys::kBonusLevelIndex, currentBonusLevelIndex + 1);
    return;
  }
  Prefs::SetInt(prefkeys::kCurrentLevelIndex, currentLevelIndex + 1);
  if (showBonusLevelOfferEveryNlevels > 0 && currentUserFacingLevel % showBonusLevelOfferEveryNlevels == 0) {
    Prefs::SetInt(prefkeys::kOfferBonusLevel, 1);
  }
}

void GameManager::OnLevelLost() {
  gameInPlay = false;
  Sdks::Publisher().LevelFailed(currentUserFacingLevelIndex, [this] { SdkLevelLostComplete(); });
}

void GameManager::ShowNextLevelUI() {
  gameui::SetShown(skinsButton, true);
  Sdks::Publisher().LevelCompleted(currentUserFacingLevelIndex, [this] { SdkLevelWonComplete(); });
}

void GameManager::SdkLevelWonComplete() { FadeInDimPanel(panelButtonsBackground, panelButtonsBackgroundAlpha, 0.0f); }

void GameManager::SdkLevelLostComplete() {
  FadeInDimPanel(panelButtonsBackground, panelButtonsBackgroundAlpha, kLostDimDelay);
}

void GameManager::RewardVideoFinalResponseEvent(bool rewardGiven) {
  if (!UIOpen) Time::SetTimeScale(defaultTimeScale);
  if (rewardGiven) nextLevelBreakTime = static_cast<float>(Time::RealtimeSinceStartup()) + levelBreakInterval;
  WriteToDebugText(std::string("RewardVideoFinalResponseEvent called... rewardGiven: ") +
                   (rewardGiven ? "True" : "False") + ", rewardedVideoType: " + rewardedVideoType);
}

}  // namespace rs
