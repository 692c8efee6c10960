// The designer-set fields of GameManager and of its nested records.

#include "game/GameManager.h"

#include "ads/AdBrokerController.h"
#include "level/LevelController.h"
#include "meta/SkinController.h"
#include "meta/SkinSelectButtonController.h"
#include "meta/SpinnerPanelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "player/PlayerController.h"
#include "player/StackItemMeshController.h"

namespace rs {

// Binds the designer-set members of GameManager, and of the three record types it holds in lists,
// to the text names under which data can set them. Each Describe pairs a quoted name with a member
// pointer, so renaming a member in C++ does not rename its key, and both must be kept in step with
// existing data. GameManager::Describe passes one Fields object through five file-local helpers
// that split the long list by area. The code reads and checks no values itself. Members that get
// no entry start from their initialisers in the header and belong to the run.
void TrackColorScheme::Describe(Fields<TrackColorScheme>& f) {
  // Add returns something that can be chained, so the whole record is one expression and a new
  // member is one more link before the semicolon.
  f.Add("trackMaterial", &TrackColorScheme::trackMaterial)
      .Add("railMaterial", &TrackColorScheme::railMaterial)
      .Add("specialMaterial", &TrackColorScheme::specialMaterial)
      .Add("includeInProgressionCycle", &TrackColorScheme::includeInProgressionCycle);
}

// The single ambientLight colour and the sky, equator and ground colours are all bound whatever
// ambientMode holds. Nothing here picks between them, so a scheme may carry values its mode does
// not need.
void EnvironmentLightingScheme::Describe(Fields<EnvironmentLightingScheme>& f) {
  using S = EnvironmentLightingScheme;
  f.Add("schemeName", &S::schemeName)
      .Add("directionalLightColor", &S::directionalLightColor)
      .Add("ambientMode", &S::ambientMode)
      .Add("ambientIntensity", &S::ambientIntensity)
      .Add("skyBox", &S::skyBox)
      .Add("ambientSkyColor", &S::ambientSkyColor)
      .Add("ambientEquatorColor", &S::ambientEquatorColor)
      .Add("ambientGroundColor", &S::ambientGroundColor)
      .Add("ambientLight", &S::ambientLight)
      .Add("reflectionIntensity", &S::reflectionIntensity)
      .Add("cameraBackgroundColor", &S::cameraBackgroundColor);
}

// The record wraps a single list because abTestTracks is itself a vector: each track is one
// element with its own levels.
void ABTestTrack::Describe(Fields<ABTestTrack>& f) { f.Add("levels", &ABTestTrack::levels); }

namespace {

// Covers what decides which level comes next and how it looks. Progress such as currentLevelIndex,
// currentUserFacingLevel and currentBonusLevelIndex is left out on purpose of the list, as is
// cycledTrackColorSchemes, although these members are public too.
void DescribeProgression(Fields<GameManager>& f) {
  using G = GameManager;
  // Range belongs to the Add just before it, so a new entry must not be slipped between the two.
  // Its one argument is a lower bound: showBonusLevelOfferEveryNlevels defaults to 5, which
  // Range(0) has to admit. Zero is admitted as well, so the rule that cycle periods are positive
  // rests on ValidateSceneData, not on the Range(0) of cycleTrackColorSchemeEveryNLevels.
  f.Add("enableTestMode", &G::enableTestMode)
      .Add("currentLevel", &G::currentLevel)
      .Add("levels", &G::levels)
      .Add("testABTestLevelsValue", &G::testABTestLevelsValue)
      .Add("abTestTracks", &G::abTestTracks)
      .Add("enableSkinsCheat", &G::enableSkinsCheat)
      .Add("useAlternateSkinForAds", &G::useAlternateSkinForAds)
      .Add("bonusLevels", &G::bonusLevels)
      .Add("showBonusLevelOfferEveryNlevels", &G::showBonusLevelOfferEveryNlevels).Range(0)
      .Add("bonusLevelExtraCoinsRVMultiplier", &G::bonusLevelExtraCoinsRVMultiplier).Range(0)
      .Add("loopIndexEnvironmentAssignments", &G::loopIndexEnvironmentAssignments).Range(0)
      .Add("trackColorSchemes", &G::trackColorSchemes)
      .Add("cycleTrackColorSchemeEveryNLevels", &G::cycleTrackColorSchemeEveryNLevels).Range(0)
      .Add("stackItemMeshTemplates", &G::stackItemMeshTemplates);
}

// The particle templates are bound, but the pools of 25 coin and 10 ball particles and their sizes
// are not. shadowBall has no entry either.
void DescribeRigAndSounds(Fields<GameManager>& f) {
  using G = GameManager;
  // The audio members refer to AudioSource components, whereas glassBreaks lists AudioClip assets,
  // so its entries are sounds without a source of their own.
  f.Add("player", &G::player)
      .Add("cameraRig", &G::cameraRig)
      .Add("playerStack", &G::playerStack)
      .Add("sourceCoinRotation", &G::sourceCoinRotation)
      .Add("perCoinRotationOffset", &G::perCoinRotationOffset)
      .Add("audioCoinHit", &G::audioCoinHit)
      .Add("audioStackItemPickedUp", &G::audioStackItemPickedUp)
      .Add("audioJump", &G::audioJump)
      .Add("audioWallHit", &G::audioWallHit)
      .Add("audioChestHit", &G::audioChestHit)
      .Add("audioEndHit", &G::audioEndHit)
      .Add("audioBallCrush", &G::audioBallCrush)
      .Add("audioPlayerLost", &G::audioPlayerLost)
      .Add("audioSpeedBoost", &G::audioSpeedBoost)
      .Add("audioLavaHit", &G::audioLavaHit)
      .Add("glassBreaks", &G::glassBreaks)
      .Add("coinParticlesTemplate", &G::coinParticlesTemplate)
      .Add("ballParticlesTemplate", &G::ballParticlesTemplate)
      .Add("utilTransform", &G::utilTransform)
      .Add("utilTransform2", &G::utilTransform2);
}

// The keys repeat the members' mixed capitals exactly, as in NextLevelButton beside levelText;
// tidying one spelling would break the match with data that uses it.
void DescribeHudAndResults(Fields<GameManager>& f) {
  using G = GameManager;
  f.Add("panelHud", &G::panelHud)
      .Add("timerText", &G::timerText)
      .Add("scoreText", &G::scoreText)
      .Add("skinsButton", &G::skinsButton)
      .Add("bonusPointsTextTemplate", &G::bonusPointsTextTemplate)
      .Add("levelText", &G::levelText)
      .Add("coinText", &G::coinText)
      .Add("GetMoreCoinsRVButtonText", &G::GetMoreCoinsRVButtonText)
      .Add("GetMoreCoinsRVCoinCount", &G::GetMoreCoinsRVCoinCount)
      .Add("panelButtonsBackground", &G::panelButtonsBackground)
      .Add("levelCompleteText", &G::levelCompleteText)
      .Add("levelFailedText", &G::levelFailedText)
      .Add("runPointsText", &G::runPointsText)
      .Add("NextLevelButton", &G::NextLevelButton)
      .Add("TryAgainButton", &G::TryAgainButton)
      .Add("SkipLevelButton", &G::SkipLevelButton)
      .Add("GetMoreCoinsButton", &G::GetMoreCoinsButton)
      .Add("NextLevelButtonText", &G::NextLevelButtonText)
      .Add("HandSlideImage", &G::HandSlideImage)
      .Add("selectedSkinID", &G::selectedSkinID)
      .Add("openSkinsUIButton", &G::openSkinsUIButton);
}

// The skin price is bound as a starting amount and an increment, while RandomPurchaseCount and
// nextRandomUnlockAmount stay run-time state. Likewise the sound and vibration buttons are bound,
// but not the audioActive and vibrateActive flags.
void DescribeSkinsGiftSettings(Fields<GameManager>& f) {
  using G = GameManager;
  // The spinner overlay is a component of the meta-game; it joins this list when it is needed.
  f.Add("skins", &G::skins)
      .Add("skinSelectButtons", &G::skinSelectButtons)
      .Add("skinsUiPanel", &G::skinsUiPanel)
      .Add("skinsUiCoinCountText", &G::skinsUiCoinCountText)
      .Add("skinsUiUnlockRandomButtonImages", &G::skinsUiUnlockRandomButtonImages)
      .Add("skinsUiWatchRVButtonImages", &G::skinsUiWatchRVButtonImages)
      .Add("skinsUiUnlockRandomButton", &G::skinsUiUnlockRandomButton)
      .Add("skinsUiWatchRVButton", &G::skinsUiWatchRVButton)
      .Add("skinsUnlockRandomButtonCoinCountText", &G::skinsUnlockRandomButtonCoinCountText)
      .Add("skinsUiWatchRVButtonCoinCountText", &G::skinsUiWatchRVButtonCoinCountText)
      .Add("skinUiInputDisabled", &G::skinUiInputDisabled)
      .Add("giftPanel", &G::giftPanel)
      .Add("giftSunburst", &G::giftSunburst)
      .Add("giftPercentText", &G::giftPercentText)
      .Add("giftTreasureChestBlackWhite", &G::giftTreasureChestBlackWhite)
      .Add("giftTreasureChestColorFill", &G::giftTreasureChestColorFill)
      .Add("giftRewardBackground", &G::giftRewardBackground)
      .Add("giftRewardSkinImage", &G::giftRewardSkinImage)
      .Add("giftBoostButton", &G::giftBoostButton)
      .Add("giftSkipBoostButton", &G::giftSkipBoostButton)
      .Add("giftSkipBoostButtonText", &G::giftSkipBoostButtonText)
      .Add("giftGetTheGiftButton", &G::giftGetTheGiftButton)
      .Add("giftSkipTheGiftButton", &G::giftSkipTheGiftButton)
      .Add("giftSkipTheGiftButtonText", &G::giftSkipTheGiftButtonText)
      .Add("giftGiftCompleteContinueButton", &G::giftGiftCompleteContinueButton)
      .Add("settingsPanel", &G::settingsPanel)
      .Add("vibrateButton", &G::vibrateButton)
      .Add("noVibrateButton", &G::noVibrateButton)
      .Add("audioButton", &G::audioButton)
      .Add("noAudioButton", &G::noAudioButton)
      .Add("dataSettingsButton", &G::dataSettingsButton)
      .Add("bonusLevelOfferPanel", &G::bonusLevelOfferPanel)
      .Add("bonusLevelImage", &G::bonusLevelImage)
      .Add("skipBonusLevelButton", &G::skipBonusLevelButton)
      .Add("HudAlertImage", &G::HudAlertImage)
      .Add("StartingRandomPurchaseAmount", &G::StartingRandomPurchaseAmount).Range(0)
      .Add("RandomPurchaseIncrementAmount", &G::RandomPurchaseIncrementAmount).Range(0)
      .Add("WatchRVRewardAmount", &G::WatchRVRewardAmount).Range(0);
}

// levelsToShowAppRater starts at 1 rather than 0 because players' levels count from 1.
// gradientCycleSchemes is not bound, only environmentLightingSchemes and the period
// gradientCycleCount.
void DescribeEnvironment(Fields<GameManager>& f) {
  using G = GameManager;
  f.Add("activatedControlEmissionBrightColor", &G::activatedControlEmissionBrightColor)
      .Add("activatedControlEmissionDimColor", &G::activatedControlEmissionDimColor)
      .Add("activatedControlEmissionFinalLockColor", &G::activatedControlEmissionFinalLockColor)
      .Add("maxActivateDistance", &G::maxActivateDistance)
      .Add("minActivateDistance", &G::minActivateDistance)
      .Add("activateControlsWithinAngle", &G::activateControlsWithinAngle)
      .Add("environmentLightingSchemes", &G::environmentLightingSchemes)
      .Add("gradientCycleCount", &G::gradientCycleCount).Range(0)
      .Add("environmentsContainer", &G::environmentsContainer)
      .Add("water", &G::water)
      .Add("spinnerPanel", &G::spinnerPanel)
      .Add("enableDebugText", &G::enableDebugText)
      .Add("debugText", &G::debugText)
      .Add("levelsToShowAppRater", &G::levelsToShowAppRater).Range(1)
      .Add("stickmanMaterials", &G::stickmanMaterials)
      .Add("defaultTimeScale", &G::defaultTimeScale);
}

}  // namespace

// The helpers are free functions, so they can name only public members of GameManager. A private
// one, such as giftProgressDelay, would have to be added in this body, which has access as a
// member function.
void GameManager::Describe(Fields<GameManager>& f) {
  DescribeProgression(f);
  DescribeRigAndSounds(f);
  DescribeHudAndResults(f);
  DescribeSkinsGiftSettings(f);
  DescribeEnvironment(f);
}

}  // namespace rs
