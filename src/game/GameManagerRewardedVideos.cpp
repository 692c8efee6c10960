// Rewarded videos: the six buttons that offer something for a video, and the one answer per video
// that applies its outcome (a level skip, coins, a bonus level or a step of the gift workflow)
// with its preference writes and design events.

#include "game/GameManager.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"

#include "ads/AdBrokerController.h"
#include "ads/RewardedVideoKinds.h"
#include "level/LevelController.h"
#include "platform/core/Math.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiActions.h"
#include "track/EndPlatformController.h"

#include <algorithm>
#include <string>

namespace rs {

namespace rv = rewardedvideo;

namespace {

// A dimmed action button is drawn at exactly this alpha.
constexpr float kDimmedButtonAlpha = 0.6f;

constexpr const char* kVideoActions[] = {"GameManager.OnAddCoinsRV", "GameManager.OnGiftBoostButtonHit",
                                         "GameManager.OnGiftGetTheGiftButtonHit"};

void DesignEvent(const char* name, int value) { Sdks::Analytics().DesignEvent(name, static_cast<float>(value)); }

}  // namespace

// ---- requests --------------------------------------------------------------------------------

void GameManager::OnSkipLevelButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  gameui::SetShown(SkipLevelButton, false);
  gameui::SetShown(TryAgainButton, false);
  // No video: the same level again.
  if (!RequestRewardedVideo(rv::kSkip, false)) LoadLevelWithActiveSkin();
}

void GameManager::OnGetMoreCoinsButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  gameui::SetShown(GetMoreCoinsButton, false);
  gameui::SetShown(NextLevelButton, false);
  if (!RequestRewardedVideo(rv::kExtraCoinsLevelWin, true)) LoadLevelWithActiveSkin();
}

void GameManager::OnPlayBonusLevelButtonPressed() {
  PlayAudioEvent(AudioEvent::CoinHit);
  gameui::SetShown(bonusLevelOfferPanel, false);
  if (!RequestRewardedVideo(rv::kBonusLevel, true)) LoadLevelWithActiveSkin();
}

void GameManager::OnAddCoinsRV() {
  SetPulse(skinsUiWatchRVButton, false);
  // A dimmed button is not asked about: only a bright one queries the ad network.
  const Image* first = skinsUiWatchRVButtonImages.empty() ? nullptr : skinsUiWatchRVButtonImages.front().Get();
  if (GetButtonState(first)) RequestRewardedVideo(rv::kCoinsShop, false);
}

void GameManager::OnGiftBoostButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  if (RequestRewardedVideo(rv::kGiftBoosted, true)) return;
  SetGiftWorfkflowState(0);
  CheckForBonusLevel();
}

void GameManager::OnGiftGetTheGiftButtonHit() {
  PlayAudioEvent(AudioEvent::CoinHit);
  if (RequestRewardedVideo(rv::kGiftReceived, true)) return;
  SetGiftWorfkflowState(0);
  CheckForBonusLevel();
}

bool GameManager::RequestRewardedVideo(const rv::Kind& kind, bool stopConfetti) {
  if (!IsRewardedVideoAvailable()) return false;
  AdBrokerController* broker = adBroker.Get();
  // A press while the last video still waits for its answer changes nothing: that answer applies
  // to the kind it was asked for.
  if (broker != nullptr && broker->AwaitingAnswer()) return true;
  if (EndPlatformController* platform = activeEndPlatform.Get(); stopConfetti && platform != nullptr) {
    platform->StopConfetti();
  }
  rewardedVideoType = kind.type;
  Time::SetTimeScale(0.0f);
  if (broker != nullptr) {
    broker->showRewardedVideo(kind.placement);
  } else {
    // Unreachable in practice (without a broker no video is ever available), but a frozen game
    // with nobody left to answer would be worse than a video declined.
    RewardVideoFinalResponseEvent(false);
  }
  return true;
}

void GameManager::LoadLevelWithActiveSkin() {
  SetActivePlayerSkin();
  LoadLevel();
}

bool GameManager::GetButtonState(const Image* image) const {
  return image == nullptr || image->Color().a != kDimmedButtonAlpha;
}

// ---- the answer ------------------------------------------------------------------------------

void GameManager::RewardVideoFinalResponseEvent(bool rewardGiven) {
  // Behind an open panel the game stays frozen until the panel closes.
  if (!UIOpen) Time::SetTimeScale(defaultTimeScale);
  if (rewardGiven) nextLevelBreakTime = static_cast<float>(Time::RealtimeSinceStartup()) + levelBreakInterval;
  WriteToDebugText("RewardVideoFinalResponseEvent called... rewardGiven: ", rewardGiven ? "True" : "False",
                   ", rewardedVideoType: ", rewardedVideoType);
  // Exact, case-sensitive comparison in this order; any other value ends here.
  const std::string_view type = rewardedVideoType;
  if (type == rv::kSkip.type) {
    SkipLevelOutcome(rewardGiven);
  } else if (type == rv::kBonusLevel.type) {
    BonusLevelOutcome(rewardGiven);
  } else if (type == rv::kExtraCoinsLevelWin.type) {
    ExtraCoinsOutcome(rewardGiven);
  } else if (type == rv::kCoinsShop.type) {
    ShopCoinsOutcome(rewardGiven);
  } else if (type == rv::kGiftBoosted.type) {
    GiftBoostOutcome(rewardGiven);
  } else if (type == rv::kGiftReceived.type) {
    GiftReceivedOutcome(rewardGiven);
  }
}

void GameManager::SkipLevelOutcome(bool rewardGiven) {
  WriteToDebugText(rewardGiven ? "Skip - rewarded" : "Skip - not rewarded");
  // A bonus level is never skipped past: the next load plays the normal level that was due.
  if (rewardGiven && !(currentLevel && currentLevel->isBonusLevel)) {
    Prefs::SetInt(prefkeys::kCurrentLevelIndex, currentLevelIndex + 1);
    DesignEvent("SkipLevel", currentLevelIndex);
  }
  LoadLevelWithActiveSkin();
}

void GameManager::BonusLevelOutcome(bool rewardGiven) {
  WriteToDebugText(rewardGiven ? "Bonus level - rewarded" : "Bonus level - not rewarded");
  if (rewardGiven) {
    Prefs::SetInt(prefkeys::kPlayBonusLevel, 1);
    DesignEvent("Bonus_Level", currentLevelIndex);
  }
  LoadLevelWithActiveSkin();
}

void GameManager::ExtraCoinsOutcome(bool rewardGiven) {
  WriteToDebugText(rewardGiven ? "extra coins - rewarded" : "extra coins - not rewarded");
  if (rewardGiven) {
    // The wallet holds the level's coins once already; the video adds the rest of the multiple.
    if (currentLevel && currentLevel->isBonusLevel) {
      // A multiplier below 1 in the data must not make the video take coins away.
      const int won = math::SaturatingMul(levelCoinCount, std::max(bonusLevelExtraCoinsRVMultiplier - 1, 0));
      AddCoinWinnings(won);
      DesignEvent("ExtraCoinsLevelWin-BonusLevel", won);
    } else {
      AddCoinWinnings(levelCoinCount);
      DesignEvent("ExtraCoinsLevelWin", levelCoinCount);
    }
  }
  SetGiftWorfkflowState(1);
}

void GameManager::ShopCoinsOutcome(bool rewardGiven) {
  WriteToDebugText(rewardGiven ? "coins shop - rewarded" : "coins shop - not rewarded");
  if (!rewardGiven) return;
  AddCoinWinnings(WatchRVRewardAmount);
  RefreshSkinsUI(true);
  DesignEvent("RvForCoinsInShop", WatchRVRewardAmount);
}

void GameManager::GiftBoostOutcome(bool rewardGiven) {
  WriteToDebugText(rewardGiven ? "gift - rewarded" : "gift - not rewarded");
  if (!rewardGiven) {
    SetGiftWorfkflowState(2);
    return;
  }
  SetGiftWorfkflowState(3);
  Sdks::Analytics().DesignEvent("RvForGiftProgressionBoost");
}

void GameManager::GiftReceivedOutcome(bool rewardGiven) {
  WriteToDebugText(rewardGiven ? "gift received - rewarded" : "gift received - not rewarded");
  if (!rewardGiven) {
    SetGiftWorfkflowState(7);
    return;
  }
  SetGiftWorfkflowState(6);
  Sdks::Analytics().DesignEvent("RvForGift");
}

void GameManager::RewardVideoLoaded(bool isLoaded) { (void)isLoaded; }

void GameManager::OnWatchRVForCoinsSelected() {}

// ---- interface bindings ----------------------------------------------------------------------

void GameManager::RegisterRewardedVideoActions() {
  UiActions::Register(kVideoActions[0], [this] { OnAddCoinsRV(); });
  UiActions::Register(kVideoActions[1], [this] { OnGiftBoostButtonHit(); });
  UiActions::Register(kVideoActions[2], [this] { OnGiftGetTheGiftButtonHit(); });
}

void GameManager::UnregisterRewardedVideoActions() {
  for (const char* name : kVideoActions) UiActions::Unregister(name);
}

}  // namespace rs
