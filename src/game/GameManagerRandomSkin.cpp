// The random skin purchase: for the current price a highlight hops over the skins that can only
// be won by chance, 24 times on unscaled time (the panel holds the game frozen), and the skin
// under the last hop is owned and selected; the next price rises by a fixed step.

#include "game/GameManager.h"
#include "game/PreferenceKeys.h"

#include "meta/SkinSelectButtonController.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace rs {

namespace {

constexpr int kHighlightHops = 24;
constexpr float kHopSeconds = 0.125f;

}  // namespace

void GameManager::OnSelectRandomSkinSelected() {
  PlayAudioEvent(AudioEvent::CoinHit);
  SetPulse(skinsUiUnlockRandomButton, false);
  if (randomSkinSelectionInProgress) return;
  const Image* first = skinsUiUnlockRandomButtonImages.empty() ? nullptr : skinsUiUnlockRandomButtonImages.front().Get();
  if (!GetButtonState(first)) return;
  if (EarnedCoins < nextRandomUnlockAmount) return;

  preventSkinsUiFromClosing = true;
  randomSkinSelectionInProgress = true;
  EnableButtonState(skinsUiUnlockRandomButtonImages, false);
  randomCandidates.clear();
  for (const Ref<SkinSelectButtonController>& button : skinSelectButtons) {
    if (button && button->isAvailableForRandomSelection) randomCandidates.push_back(button);
  }
  if (randomCandidates.empty()) {
    preventSkinsUiFromClosing = false;
    randomSkinSelectionInProgress = false;
    return;
  }

  // Every hop is drawn now, at the press; the last one is the skin won.
  const int count = static_cast<int>(randomCandidates.size());
  SequenceHandle lottery = Tween::Sequence();
  int k = 0;
  for (int hop = 0; hop < kHighlightHops; ++hop) {
    k = Random::Range(0, count);
    lottery.AppendInterval(kHopSeconds).AppendCall([this, k] { SetRandomSelectedSkinButton(k); });
  }
  lottery.AppendInterval(kHopSeconds)
      .AppendCall([this, k] { DoFinalRandomSelectedSkinButton(k); })
      .AppendCall([this] { CompleteRandomSelectionProcess(); });
  lottery.SetTarget(*this).SetUnscaled();
  randomSelectionSequence = lottery;
}

void GameManager::SetRandomSelectedSkinButton(int index) {
  for (size_t i = 0; i < randomCandidates.size(); ++i) {
    SkinSelectButtonController* button = randomCandidates[i].Get();
    if (button == nullptr) continue;
    button->ClearRandomSelected();
    if (static_cast<int>(i) == index) button->SetRandomSelected();
  }
}

bool GameManager::DeductCoinsForPurchase(int purchaseAmount, Prefs::Batch& purchase) {
  const int wallet = Prefs::GetIntInRange(prefkeys::kEarnedCoins, 0, prefkeys::kMaxCoins, 0);
  if (purchaseAmount < 0 || wallet < purchaseAmount) return false;
  purchase.SetInt(prefkeys::kEarnedCoins, wallet - purchaseAmount);
  return true;
}

void GameManager::DoFinalRandomSelectedSkinButton(int index) {
  randomPurchaseStored = false;
  SkinSelectButtonController* button =
      index >= 0 && static_cast<size_t>(index) < randomCandidates.size() ? randomCandidates[static_cast<size_t>(index)].Get()
                                                                         : nullptr;
  if (button == nullptr) return;
  // The skin, the payment and the purchase count are one transaction: a purchase is never paid
  // without its skin, nor its skin kept without the payment, whenever the game is cut off.
  Prefs::Batch purchase;
  if (!DeductCoinsForPurchase(nextRandomUnlockAmount, purchase)) {
    log::warn("GameManager: the wallet no longer covers the skin at {}; nothing is bought", nextRandomUnlockAmount);
    return;
  }
  const int count = Prefs::GetIntInRange(prefkeys::kRandomPurchaseCount, 0, prefkeys::kMaxRandomPurchaseCount, 0);
  purchase.SetInt(prefkeys::kRandomPurchaseCount, count + 1);
  randomPurchaseStored = button->AquireAndSelectThisSkin(purchase);
}

void GameManager::CompleteRandomSelectionProcess() {
  if (randomPurchaseStored) {
    randomPurchaseStored = false;
    EarnedCoins = Prefs::GetInt(prefkeys::kEarnedCoins, 0);
    ShowWallet();
    RefreshSkinsUI(false);
    RandomPurchaseCount = Prefs::GetInt(prefkeys::kRandomPurchaseCount, 0);
    nextRandomUnlockAmount = math::SaturatingAdd(StartingRandomPurchaseAmount,
                                                 math::SaturatingMul(RandomPurchaseCount, RandomPurchaseIncrementAmount));
    if (skinsUnlockRandomButtonCoinCountText) {
      skinsUnlockRandomButtonCoinCountText->SetText(std::to_string(nextRandomUnlockAmount));
    }
    Sdks::Analytics().DesignEvent("RandomSkinPurchased", static_cast<float>(RandomPurchaseCount));
  }
  RefreshSkinsUI(true);
  randomSkinSelectionInProgress = false;
  preventSkinsUiFromClosing = false;
}

}  // namespace rs
