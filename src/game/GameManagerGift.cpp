// The gift chest: a small state machine between the won-level screen and the next level. Each
// win fills the chest for one random-selection skin; a video boosts the fill; a full chest gives
// the skin for a video, or loses it.

#include "game/GameManager.h"

#include "ads/AdBrokerController.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"
#include "meta/SkinController.h"
#include "meta/SkinSelectButtonController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Time.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiActions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace rs {

namespace {

constexpr int kFullGift = 100;
constexpr float kChestPopScale = 2.0f;
constexpr float kChestPopDuration = 1.0f;

constexpr std::array<const char*, 3> kGiftActions = {"GameManager.OnGiftSkipBoostButtonHit",
                                                     "GameManager.OnGiftSkipGiftButtonHit",
                                                     "GameManager.OnGiftGivenContinueButtonHit"};

}  // namespace

void GameManager::SetGiftWorfkflowState(int newState) {
  gameui::SetShown(panelButtonsBackground, false);
  Time::SetTimeScale(defaultTimeScale);
  // The stored fill is 0 to 99 between levels; anything else comes from a damaged store.
  const int stored = Prefs::GetIntInRange(prefkeys::kCurrentGiftProgress, 0, kFullGift - 1);
  switch (newState) {
    case 0: EnterGiftIdle(); break;
    case 1: EnterGiftFilling(stored); break;
    case 2: EnterGiftBoostOffer(stored); break;
    case 3: EnterGiftBoosted(stored); break;
    case 4:
      OpenGiftPanelAs(4);
      HideGiftOffers();
      gameui::SetShown(giftGiftCompleteContinueButton, true);
      break;
    case 5: EnterGiftReady(); break;
    case 6: EnterGiftUnlocked(); break;
    case 7: EnterGiftLost(); break;
    default: break;
  }
}

int GameManager::StoredGiftSkin() const {
  // An index outside the catalogue (a damaged store, a catalogue that shrank) is no gift skin.
  const int maxSkin = static_cast<int>(skins.size()) - 1;
  if (maxSkin < 1) return 0;
  return Prefs::GetIntInRange(prefkeys::kCurrentGiftProgressSkinID, 0, maxSkin);
}

void GameManager::HideGiftOffers() {
  gameui::SetShown(giftBoostButton, false);
  gameui::SetShown(giftSkipBoostButton, false);
  gameui::SetShown(giftGetTheGiftButton, false);
  gameui::SetShown(giftSkipTheGiftButton, false);
}

void GameManager::OpenGiftPanelAs(int state) {
  giftWorkflowState = state;
  gameui::SetShown(giftPanel, true);
  gameui::SetShown(giftRewardBackground, false);
  if (giftRewardSkinImage) giftRewardSkinImage->SetSprite(nullptr);
}

void GameManager::EnterGiftIdle() {
  // A fill still running would complete over the next level and open the panel again.
  giftProgressTween.Kill();
  giftWorkflowState = 0;
  gameui::SetShown(giftPanel, false);
  gameui::SetShown(giftRewardBackground, false);
  if (giftRewardSkinImage) giftRewardSkinImage->SetSprite(nullptr);
  HideGiftOffers();
  gameui::SetShown(giftGiftCompleteContinueButton, false);
}

void GameManager::EnterGiftFilling(int stored) {
  ShowAppRaterAfterWin();
  randomCandidates.clear();
  for (const Ref<SkinSelectButtonController>& button : skinSelectButtons) {
    if (button && button->isAvailableForRandomSelection) randomCandidates.push_back(button);
  }
  int giftSkin = StoredGiftSkin();
  if (giftSkin != 0) {
    SetGiftChestPicture(giftSkin);
  } else if (!randomCandidates.empty()) {
    const int pick = Random::Range(0, static_cast<int>(randomCandidates.size()));
    giftSkin = randomCandidates[static_cast<size_t>(pick)]->skinIndex;
    SetGiftChestPicture(giftSkin);
    Prefs::SetInt(prefkeys::kCurrentGiftProgressSkinID, giftSkin);
  }
  AdBrokerController* broker = AdBroker();
  if (randomCandidates.empty() || broker == nullptr || !broker->isRewardedVideoAvailable()) {
    SetGiftWorfkflowState(0);
    CheckForBonusLevel();
    return;
  }
  giftWorkflowState = 1;
  gameui::SetShown(giftPanel, true);
  UpdateGiftProgress(static_cast<float>(stored));
  gameui::SetShown(giftRewardBackground, false);
  if (giftRewardSkinImage) giftRewardSkinImage->SetSprite(nullptr);
  HideGiftOffers();
  gameui::SetShown(giftGiftCompleteContinueButton, false);
  AnimateGiftProgress(stored, std::min(stored + defaultGiftProgressPercentage, kFullGift));
}

void GameManager::EnterGiftBoostOffer(int stored) {
  OpenGiftPanelAs(2);
  UpdateGiftProgress(static_cast<float>(stored));
  AdBrokerController* broker = AdBroker();
  if (broker != nullptr && broker->isRewardedVideoAvailable()) {
    gameui::SetShown(giftBoostButton, true);
    if (giftSkipBoostButtonText) giftSkipBoostButtonText->SetText("NO THANKS");
    gameui::SetShown(giftSkipBoostButton, true);
    // Offered again straight after a video that paid nothing: the last fade must not show the
    // caption early.
    uiTween.Kill();
    uiTween = gameui::FadeInCaption(gameui::CaptionOf(giftSkipBoostButton), skipAdButtonDelayTime);
  } else {
    // The boost button stays as it was: still shown after a boost video that paid nothing.
    if (giftSkipBoostButtonText) giftSkipBoostButtonText->SetText("CONTINUE");
    gameui::SetShown(giftSkipBoostButton, true);
  }
  gameui::SetShown(giftGetTheGiftButton, false);
  gameui::SetShown(giftSkipTheGiftButton, false);
  gameui::SetShown(giftGiftCompleteContinueButton, false);
}

void GameManager::EnterGiftBoosted(int stored) {
  OpenGiftPanelAs(3);
  HideGiftOffers();
  gameui::SetShown(giftGiftCompleteContinueButton, false);
  AnimateGiftProgress(stored, std::min(stored + boostGiftProgressPercentage, kFullGift));
}

void GameManager::EnterGiftReady() {
  OpenGiftPanelAs(5);
  gameui::SetShown(giftBoostButton, false);
  gameui::SetShown(giftSkipBoostButton, false);
  AdBrokerController* broker = AdBroker();
  if (broker != nullptr && broker->isRewardedVideoAvailable()) {
    gameui::SetShown(giftGetTheGiftButton, true);
    if (TextLabel* caption = giftSkipTheGiftButtonText.Get()) {
      caption->SetText("LOSE GIFT");
      caption->Owner().SetActive(true);
    }
    gameui::SetShown(giftSkipTheGiftButton, true);
    gameui::FadeInCaption(giftSkipTheGiftButtonText.Get(), skipAdButtonDelayTime);
  } else {
    if (giftSkipTheGiftButtonText) giftSkipTheGiftButtonText->SetText("CONTINUE");
    gameui::SetShown(giftSkipTheGiftButton, true);
  }
  gameui::SetShown(giftGiftCompleteContinueButton, false);
  if (SceneObject* chest = gameui::ObjectOf(giftTreasureChestBlackWhite)) {
    chest->SetLocalScale(Vec3{kChestPopScale, kChestPopScale, kChestPopScale});
    Tween::Scale(*chest, 1.0f, kChestPopDuration).SetEase(Ease::OutElastic).SetUnscaled();
  }
}

void GameManager::EnterGiftUnlocked() {
  const int giftSkin = StoredGiftSkin();
  giftWorkflowState = 6;
  gameui::SetShown(giftPanel, true);
  gameui::SetShown(giftRewardBackground, true);
  SkinSelectButtonController* won = nullptr;
  for (const Ref<SkinSelectButtonController>& button : skinSelectButtons) {
    if (button && button->skinIndex == giftSkin) won = button.Get();
  }
  // The won skin and the emptied chest are stored together: a kill can neither leave the chest
  // ready for a skin already given nor clear it without giving the skin.
  Prefs::Batch writes;
  writes.SetInt(prefkeys::kCurrentGiftProgress, 0).SetInt(prefkeys::kCurrentGiftProgressSkinID, 0);
  if (won != nullptr && giftSkin != 0) {
    won->AquireAndSelectThisSkin(writes);
    const Image* icon = won->skinIcon.Get();
    if (giftRewardSkinImage) giftRewardSkinImage->SetSprite(icon != nullptr ? icon->GetSprite() : nullptr);
  } else {
    log::warn("GameManager: the gift skin {} has no skin button; nothing is unlocked", giftSkin);
    writes.Commit();
  }
  if (giftPercentText) giftPercentText->SetText("Unlocked!");
  HideGiftOffers();
  gameui::SetShown(giftGiftCompleteContinueButton, true);
}

void GameManager::EnterGiftLost() {
  giftWorkflowState = 7;
  gameui::SetShown(giftPanel, true);
  gameui::SetShown(giftRewardBackground, false);
  if (giftRewardSkinImage) giftRewardSkinImage->SetSprite(nullptr);
  if (giftPercentText) giftPercentText->SetText("Lost");
  HideGiftOffers();
  gameui::SetShown(giftGiftCompleteContinueButton, true);
  Prefs::SetInt(prefkeys::kCurrentGiftProgressSkinID, 0);
}

void GameManager::SetGiftChestPicture(int giftSkin) {
  const SkinController* skin =
      giftSkin >= 0 && giftSkin < static_cast<int>(skins.size()) ? skins[static_cast<size_t>(giftSkin)].Get() : nullptr;
  const Sprite* picture = skin != nullptr ? skin->progressImage.get() : nullptr;
  if (giftTreasureChestBlackWhite) giftTreasureChestBlackWhite->SetSprite(picture);
  if (giftTreasureChestColorFill) giftTreasureChestColorFill->SetSprite(picture);
}

void GameManager::AnimateGiftProgress(int from, int to) {
  // The library's default ease: the fill sets none of its own.
  giftProgressTween = Tween::Float(*this, static_cast<float>(from), static_cast<float>(to), giftProgressDuration,
                                   [this](float value) { UpdateGiftProgress(value); })
                          .SetDelay(giftProgressDelay)
                          .SetUnscaled()
                          .OnComplete([this, to] { CompleteGiftProgression(to); });
}

void GameManager::UpdateGiftProgress(float progress) {
  if (giftTreasureChestColorFill) giftTreasureChestColorFill->SetFillAmount(progress / 100.0f);
  if (giftPercentText) giftPercentText->SetText(std::to_string(static_cast<int>(std::floor(progress))) + "%");
}

void GameManager::CompleteGiftProgression(int progress) {
  if (progress >= kFullGift) {
    Prefs::SetInt(prefkeys::kCurrentGiftProgress, 0);
    SetGiftWorfkflowState(5);
    return;
  }
  Prefs::SetInt(prefkeys::kCurrentGiftProgress, progress);
  SetGiftWorfkflowState(giftWorkflowState == 1 ? 2 : 4);
}

void GameManager::OnGiftSkipBoostButtonHit() { LeaveGift(); }
void GameManager::OnGiftSkipGiftButtonHit() { LeaveGift(); }
void GameManager::OnGiftGivenContinueButtonHit() { LeaveGift(); }

void GameManager::LeaveGift() {
  // A second press in the frame the panel closed (two of its buttons at once) goes nowhere: the
  // first already moved on, and a second bonus check would load a level behind the bonus offer.
  if (giftWorkflowState == 0) return;
  PlayAudioEvent(AudioEvent::CoinHit);
  SetGiftWorfkflowState(0);
  CheckForBonusLevel();
}

void GameManager::RegisterGiftActions() {
  UiActions::Register(kGiftActions[0], [this] { OnGiftSkipBoostButtonHit(); });
  UiActions::Register(kGiftActions[1], [this] { OnGiftSkipGiftButtonHit(); });
  UiActions::Register(kGiftActions[2], [this] { OnGiftGivenContinueButtonHit(); });
}

void GameManager::UnregisterGiftActions() {
  for (const char* name : kGiftActions) UiActions::Unregister(name);
}

}  // namespace rs
