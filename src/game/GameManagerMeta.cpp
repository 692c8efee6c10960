// The gift workflow as level results reach it. This first version does what it does before the
// gift chest exists: the gift panel closes.

#include "game/GameManager.h"

#include "platform/core/Log.h"
#include "game/GameUi.h"

#include "platform/ui/Image.h"

namespace rs {

void GameManager::SetGiftWorfkflowState(int newState) {
  if (newState == 1) {
    ShowAppRaterAfterWin();
    // Without a skin catalogue no random-selection skin is left to win, so a won level passes
    // straight on to the bonus check without gift progress.
    SetGiftWorfkflowState(0);
    CheckForBonusLevel();
    return;
  }
  if (newState != 0) {
    log::warn("GameManager: gift workflow state {} is not available yet; the gift panel stays closed", newState);
  }
  // The state is kept so that the rewarded-video answers that move the workflow can be followed.
  giftWorkflowState = newState;
  gameui::SetShown(giftPanel, false);
  gameui::SetShown(giftRewardBackground, false);
  if (giftRewardSkinImage) giftRewardSkinImage->SetSprite(nullptr);
  gameui::SetShown(giftBoostButton, false);
  gameui::SetShown(giftSkipBoostButton, false);
  gameui::SetShown(giftGetTheGiftButton, false);
  gameui::SetShown(giftSkipTheGiftButton, false);
  gameui::SetShown(giftGiftCompleteContinueButton, false);
}

}  // namespace rs
