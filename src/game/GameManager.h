#pragma once
// The game's hub, on the scene object "GameManager": start-up and the preference store, level
// loading and progression, the result flow, score and coins, pools, sound, haptics and the debug
// log. Its routines are split over GameManager*.cpp by area.

#include "game/ABTestTrack.h"
#include "game/AudioEvent.h"
#include "game/EnvironmentLightingScheme.h"
#include "game/TrackColorScheme.h"
#include "level/LevelPreparation.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/DeferredTemplateRef.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/HapticKind.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "player/StackItemMeshType.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class AdBrokerController;
class AudioSource;
class CurveSmootherController;
class EndPlatformController;
class Image;
class LevelController;
class MovableItemController;
class PlayerController;
class RectTransform;
class SkinController;
class SkinSelectButtonController;
class SpinnerPanelController;
class StackItemMeshController;
class TextLabel;
namespace rewardedvideo {
struct Kind;
}

class GameManager : public Component {
  RS_COMPONENT(GameManager)

 public:
  using ABTestTrack = rs::ABTestTrack;
  using TrackColorScheme = rs::TrackColorScheme;
  using EnvironmentLightingScheme = rs::EnvironmentLightingScheme;
  using AudioEvent = rs::AudioEvent;

  static void Describe(Fields<GameManager>& f);

  // ---- data model, in the order of its design ----
  bool enableTestMode = false;
  Ref<LevelController> currentLevel;
  /// Level templates (root carries a LevelController), in play order; each is read when first needed.
  std::vector<DeferredTemplateRef> levels;
  int testABTestLevelsValue = 0;
  std::vector<ABTestTrack> abTestTracks;
  bool enableSkinsCheat = false;
  bool useAlternateSkinForAds = false;
  int currentLevelIndex = 0;
  int currentLevelLoopIndex = 0;
  int currentUserFacingLevelIndex = 0;
  int currentUserFacingLevel = 0;
  std::vector<DeferredTemplateRef> bonusLevels;
  int showBonusLevelOfferEveryNlevels = 5;
  int currentBonusLevelIndex = 0;
  int bonusLevelExtraCoinsRVMultiplier = 5;
  std::vector<int> loopIndexEnvironmentAssignments;
  std::vector<TrackColorScheme> trackColorSchemes;
  std::vector<TrackColorScheme> cycledTrackColorSchemes;
  int cycleTrackColorSchemeEveryNLevels = 8;

 private:
  int lastTrackColorSchemeChangedLevel = 0;

 public:
  /// Item templates (root carries a StackItemMeshController), one per kind.
  std::vector<TemplateRef> stackItemMeshTemplates;
  std::vector<Ref<StackItemMeshController>> stackItemMeshPool;
  std::vector<Ref<SkinController>> skins;
  Ref<PlayerController> player;
  Ref<SceneObject> shadowBall;
  Ref<SceneObject> cameraRig;
  Ref<SceneObject> playerStack;
  Ref<SceneObject> sourceCoinRotation;
  /// Degrees.
  float perCoinRotationOffset = 0.0f;
  Ref<AudioSource> audioCoinHit;
  Ref<AudioSource> audioStackItemPickedUp;
  Ref<AudioSource> audioJump;
  Ref<AudioSource> audioWallHit;
  Ref<AudioSource> audioChestHit;
  Ref<AudioSource> audioEndHit;
  Ref<AudioSource> audioBallCrush;
  Ref<AudioSource> audioPlayerLost;
  Ref<AudioSource> audioSpeedBoost;
  Ref<AudioSource> audioLavaHit;
  std::vector<AssetRef<AudioClip>> glassBreaks;
  TemplateRef coinParticlesTemplate;

 private:
  std::vector<Ref<SceneObject>> coinParticles;
  int coinParticlesPoolSize = 25;
  int currentCoinParticleIndex = 0;

 public:
  TemplateRef ballParticlesTemplate;

 private:
  std::vector<Ref<SceneObject>> ballParticles;
  int ballParticlesPoolSize = 10;
  int currentBallParticleIndex = 0;

 public:
  Ref<SceneObject> utilTransform;
  Ref<SceneObject> utilTransform2;
  Ref<RectTransform> panelHud;
  Ref<TextLabel> timerText;
  Ref<TextLabel> scoreText;
  Ref<SceneObject> skinsButton;
  /// The floating "+N" text in the HUD that the pool copies (kept hidden).
  Ref<TextLabel> bonusPointsTextTemplate;

 private:
  std::vector<Ref<TextLabel>> bonusPointsTexts;
  int bonusPointsTextPoolSize = 30;
  int currentBonusPointsTextIndex = 0;

 public:
  Ref<TextLabel> levelText;
  Ref<TextLabel> coinText;
  Ref<TextLabel> GetMoreCoinsRVButtonText;
  Ref<TextLabel> GetMoreCoinsRVCoinCount;
  Ref<RectTransform> panelButtonsBackground;
  /// The headings of the success and failure screens and the run's points under them.
  Ref<TextLabel> levelCompleteText;
  Ref<TextLabel> levelFailedText;
  Ref<TextLabel> runPointsText;

 private:
  float panelButtonsBackgroundAlpha = 242.0f / 255.0f;

 public:
  Ref<Image> NextLevelButton;
  Ref<Image> TryAgainButton;
  Ref<Image> SkipLevelButton;
  Ref<Image> GetMoreCoinsButton;
  Ref<TextLabel> NextLevelButtonText;

 private:
  float skipAdButtonDelayTime = 2.0f;

 public:
  Ref<SceneObject> HandSlideImage;
  int selectedSkinID = 0;
  Ref<Image> openSkinsUIButton;
  Ref<RectTransform> skinsUiPanel;
  Ref<TextLabel> skinsUiCoinCountText;
  std::vector<Ref<SkinSelectButtonController>> skinSelectButtons;
  std::vector<Ref<Image>> skinsUiUnlockRandomButtonImages;
  std::vector<Ref<Image>> skinsUiWatchRVButtonImages;
  Ref<Image> skinsUiUnlockRandomButton;
  Ref<Image> skinsUiWatchRVButton;
  Ref<TextLabel> skinsUnlockRandomButtonCoinCountText;
  Ref<TextLabel> skinsUiWatchRVButtonCoinCountText;

 private:
  bool preventSkinsUiFromClosing = false;

 public:
  bool skinUiInputDisabled = false;
  Ref<Image> giftPanel;
  Ref<Image> giftSunburst;
  Ref<TextLabel> giftPercentText;
  Ref<Image> giftTreasureChestBlackWhite;
  Ref<Image> giftTreasureChestColorFill;
  Ref<Image> giftRewardBackground;
  Ref<Image> giftRewardSkinImage;
  Ref<Image> giftBoostButton;
  Ref<Image> giftSkipBoostButton;
  Ref<TextLabel> giftSkipBoostButtonText;
  Ref<Image> giftGetTheGiftButton;
  Ref<Image> giftSkipTheGiftButton;
  Ref<TextLabel> giftSkipTheGiftButtonText;
  Ref<Image> giftGiftCompleteContinueButton;
  Ref<RectTransform> settingsPanel;
  Ref<Image> vibrateButton;
  Ref<Image> noVibrateButton;
  Ref<Image> audioButton;
  Ref<Image> noAudioButton;
  Ref<Image> dataSettingsButton;
  Ref<RectTransform> bonusLevelOfferPanel;
  Ref<Image> bonusLevelImage;
  Ref<Image> skipBonusLevelButton;
  bool vibrateActive = true;
  bool audioActive = true;

 private:
  bool settingsPanelOpen = false;
  TweenHandle giftProgressTween;
  int giftWorkflowState = 0;
  int defaultGiftProgressPercentage = 10;
  int boostGiftProgressPercentage = 20;
  float giftProgressDelay = 0.5f;
  float giftProgressDuration = 1.0f;
  EaseCurve giftProgressEase = EaseCurve::InOutQuad;
  /// Degrees per second of scaled time.
  float giftSunburstRotationSpeed = 10.0f;

 public:
  Ref<Image> HudAlertImage;
  int EarnedCoins = 0;
  int StartingRandomPurchaseAmount = 300;
  int RandomPurchaseIncrementAmount = 50;
  int RandomPurchaseCount = 0;
  int WatchRVRewardAmount = 400;
  int nextRandomUnlockAmount = 300;

 private:
  bool randomSkinSelectionInProgress = false;
  std::vector<Ref<SkinSelectButtonController>> randomCandidates;

 public:
  bool allowPlayerInput = false;
  Ref<MovableItemController> occupiedMovableItem;
  ColorRGBA activatedControlEmissionBrightColor{1.0f, 1.0f, 1.0f, 1.0f};
  ColorRGBA activatedControlEmissionDimColor{0.0f, 0.0f, 0.0f, 1.0f};
  ColorRGBA activatedControlEmissionFinalLockColor{1.0f, 1.0f, 1.0f, 1.0f};
  Ref<CurveSmootherController> activeCurveSmoother;
  float maxActivateDistance = 20.0f;
  float minActivateDistance = 1.0f;
  /// Degrees.
  float activateControlsWithinAngle = 20.0f;
  std::vector<EnvironmentLightingScheme> environmentLightingSchemes;
  std::vector<EnvironmentLightingScheme> gradientCycleSchemes;
  int gradientCycleCount = 4;

 private:
  int lastGradientChangeLevel = 0;

 public:
  /// Its direct children are the environments, by child index.
  Ref<SceneObject> environmentsContainer;
  Ref<SceneObject> water;
  Ref<SpinnerPanelController> spinnerPanel;

 private:
  bool isSdkReady = false;

 public:
  bool enableDebugText = false;
  Ref<TextLabel> debugText;
  std::vector<int> levelsToShowAppRater;
  std::vector<AssetRef<Material>> stickmanMaterials;

 private:
  int bonusPointMultiplier = 5;
  int levelCoinCount = 0;

 public:
  bool levelStarted = false;
  /// Seconds since the level was loaded (scaled) at the first touch.
  float levelStartTime = 0.0f;
  Ref<EndPlatformController> activeEndPlatform;

 private:
  float skinPanelTitleTouchStartTime = 0.0f;
  float skinPanelTitleTouchStartDuration = 8.0f;

 public:
  bool UIOpen = false;
  bool gameInPlay = false;

 private:
  Vec2 bonusPointTextDefaultPosition{0.0f, 0.0f};
  ColorRGBA bonusPointTextDefaultColor{1.0f, 1.0f, 1.0f, 1.0f};

 public:
  float defaultTimeScale = 2.0f;

 private:
  Ref<AdBrokerController> adBroker;
  // One of the kinds' type names (static text), so asking for a video stores no string.
  std::string_view rewardedVideoType = "skip";
  /// Seconds of real time.
  float levelBreakInterval = 30.0f;
  float nextLevelBreakTime = 0.0f;
  int noLevelBreakBeforeLevel = 1;
  TweenHandle uiTween;
  TweenHandle uiTween2;
  int abTestLevelsCohort = 0;

 public:
  bool deviceSupportsHaptic = false;

  // ---- hooks ----
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // ---- start-up (GameManagerStartup.cpp) ----
  /// False until the publisher SDK is ready: the player does nothing meanwhile.
  bool AllowPlayerUpdate() const { return isSdkReady; }
  void OnPublisherLoadedEvent(bool success, const PublisherError& error);
  void OnPublisherReadyEvent();
  void HideSpinnerPanel();

  // ---- settings panel and rating prompt (GameManagerSettings.cpp) ----
  /// Settings buttons (bound by name in the scene, "GameManager.<name>").
  void OnSettingsButtonHit();
  void OnSettingsCloseButtonHit();
  void OnToggleHapticButtonHit();
  void OnToggleAudioButtonHit();
  void OnPrivacyButtonHit();
  void OnDataSettingsButtonHit();
  /// The spinner overlay and the rating prompt at once; the prompt's close hides the overlay.
  void ShowAppRater();
  /// The rating prompt after a won level listed in `levelsToShowAppRater`: never on a bonus
  /// level, never twice for one level.
  void ShowAppRaterAfterWin();
  bool SettingsPanelOpen() const { return settingsPanelOpen; }

  // ---- level flow (GameManagerLevelFlow.cpp) ----
  /// The first touch of a level: launches the run.
  void StartLevelPlay();
  void InitPlayerStartPosition(const Vec3& startPosition, const Quat& startRotation);
  void DisablePlayerInput() { allowPlayerInput = false; }
  void EnablePlayerInput() { allowPlayerInput = true; }
  // Templates so that only their callers need the movable item's full type.
  template <class Item = MovableItemController>
  void OnPlayerEnteredMovableItem(Item* item) {
    occupiedMovableItem = item;
  }
  /// Clears the occupied item only when it is `item`.
  template <class Item = MovableItemController>
  void OnPlayerLeftMovableItem(Item* item) {
    if (occupiedMovableItem.GetObject() == static_cast<Object*>(item)) occupiedMovableItem.Reset();
  }

  // ---- environment and colour cycles (GameManagerEnvironment.cpp) ----
  void SetEnvironment(bool useCycle, int environmentID);

  // ---- results (GameManagerResults.cpp) ----
  void OnLevelWon();
  void OnLevelLost();
  /// One second after the last end-of-level collection of a won level.
  void ShowNextLevelUI();
  void SdkLevelWonComplete();
  void SdkLevelLostComplete();
  /// Result-screen buttons (bound by name in the scene, "GameManager.<name>").
  void OnNextLevelButtonHit();
  void OnTryAgainButtonHit();
  void OnReplayLevelButtonHit();
  void OnSkipBonusLevelButtonPressed();
  /// The end of a level break: every tween killed, the time scale restored, the next level loaded.
  void CompleteLevelBreak();

  // ---- rewarded videos (GameManagerRewardedVideos.cpp) ----
  /// The buttons that offer something for a video: each records the kind of video, freezes the
  /// game and asks the ad broker to show it, or takes its way out when no video is available.
  void OnSkipLevelButtonHit();
  void OnGetMoreCoinsButtonHit();
  void OnPlayBonusLevelButtonPressed();
  void OnAddCoinsRV();
  void OnGiftBoostButtonHit();
  void OnGiftGetTheGiftButtonHit();
  /// The one answer of a rewarded video: restores the time scale and applies the outcome.
  void RewardVideoFinalResponseEvent(bool rewardGiven);
  /// Handlers the interface may bind; they have no effect.
  void RewardVideoLoaded(bool isLoaded);
  void OnWatchRVForCoinsSelected();

  // ---- score and coins (GameManagerScore.cpp) ----
  void OnCoinHit(int value);
  void SaveScore();
  void ShowBallPointsCollectionUI(int count);
  /// With `into`, the write joins that batch (the caller commits it) instead of its own.
  void AddToScore(int addValue, Prefs::Batch* into = nullptr);
  void AddCoinWinnings(int wonCount, Prefs::Batch* into = nullptr);
  void ShowBonusPointsText(const std::string& points);
  TextLabel* GetNextBonusPointText();
  /// Hides every floating text of the ring and stops its tweens: a level load starts with none.
  void HideBonusPointsTexts();
  /// Turns the coin rotation source one step about its forward axis; its new world rotation.
  Quat GetNextCoinRotation();

  // ---- pools, sound, haptics, debug text (GameManagerPools.cpp, GameManagerFeedback.cpp) ----
  void ActivateNextCoinParticle(const Vec3& position);
  void ActivateNextBallPointParticle(const Vec3& position, const Material* ballMaterial);
  StackItemMeshController* InstantiateNewStackItemMesh(StackItemMeshType type, bool markAsInstatiated,
                                                       bool makeActive);
  /// A waiting item of `type` from this level's pool, taken and activated; nullptr when none.
  StackItemMeshController* GetStackItemMeshFromPool(StackItemMeshType type);
  void PlayAudioEvent(AudioEvent audioEvent);
  void DoHaptic(HapticKind haptic);
  void StartContinuousHaptic();
  void StopContinuousHaptic();
  /// Adds a line of the parts (strings) to the debug text. They are joined only when the debug
  /// text shows, so a line nobody sees costs nothing.
  template <typename... Parts>
  void WriteToDebugText(const Parts&... parts) {
    if (enableDebugText && debugText) AppendDebugLine({std::string_view(parts)...});
  }

  // ---- skins (GameManagerSkins.cpp) and gift (GameManagerGift.cpp) ----
  void InitSkinsUI();
  void RefreshSkinsUI(bool updateUI);
  /// Puts the stored selection's model on the player (the stickman colour steps on each call).
  void SetActivePlayerSkin();
  void OnSkinSelected(int skinIndex);
  /// The skins panel: opening freezes the game, closing restores the time scale.
  void OnSkinButtonPressed();
  void OnCloseSkinButtonPressed();
  /// Holding the panel's title long enough owns every skin when the cheat is switched on.
  void OnSkinPanelTitleTouchStart();
  void OnSkinPanelTitleTouchStop();
  /// Enters a state of the gift chest: 0 idle, 1 filling after a win, 2 boost offer, 3 boosted
  /// filling, 4 filled for now, 5 gift ready, 6 gift unlocked, 7 gift lost.
  void SetGiftWorfkflowState(int newState);
  /// The fill shown: the chest's colour fill and the percentage, rounded down.
  void UpdateGiftProgress(float progress);
  /// The end of a fill animation: stores the fill (a full chest stores 0) and moves on.
  void CompleteGiftProgression(int progress);
  /// The gift panel's way out (the two declines and the continue button): idle, then the bonus check.
  void OnGiftSkipBoostButtonHit();
  void OnGiftSkipGiftButtonHit();
  void OnGiftGivenContinueButtonHit();

  // ---- the random skin purchase (GameManagerRandomSkin.cpp) ----
  void OnSelectRandomSkinSelected();
  void SetRandomSelectedSkinButton(int index);
  /// The lottery's end: the skin under the last highlight, the payment and the raised price are
  /// stored in one transaction.
  void DoFinalRandomSelectedSkinButton(int index);
  /// Adds the wallet after paying `purchaseAmount` to `purchase`; false (nothing added) when the
  /// wallet does not cover it, so it never goes below zero.
  bool DeductCoinsForPurchase(int purchaseAmount, Prefs::Batch& purchase);
  bool RandomSkinSelectionInProgress() const { return randomSkinSelectionInProgress; }
  bool PreventSkinsUiFromClosing() const { return preventSkinsUiFromClosing; }
  const std::vector<Ref<SkinSelectButtonController>>& RandomCandidates() const { return randomCandidates; }

  // ---- read-outs of run-time state, for the interface, tools and tests ----
  bool IsSdkReady() const { return isSdkReady; }
  int LevelCoinCount() const { return levelCoinCount; }
  int GiftWorkflowState() const { return giftWorkflowState; }
  const std::vector<Ref<SceneObject>>& CoinParticles() const { return coinParticles; }
  const std::vector<Ref<SceneObject>>& BallParticles() const { return ballParticles; }
  const std::vector<Ref<TextLabel>>& BonusPointsTexts() const { return bonusPointsTexts; }
  AdBrokerController* AdBroker() const;
  std::string_view RewardedVideoType() const { return rewardedVideoType; }
  float NextLevelBreakTime() const { return nextLevelBreakTime; }
  int LastGradientChangeLevel() const { return lastGradientChangeLevel; }
  int LastTrackColorSchemeChangedLevel() const { return lastTrackColorSchemeChangedLevel; }
  /// Reads the two cycles' last-change levels from the store again: for a tool that rewrote them
  /// after creation and before the first level load (`--level N`).
  void ReloadCycleChangeLevels();
  /// Entry `index` of `levels` or `bonusLevels`, built and checked (CheckLevelData) the first time
  /// it is asked for; nullptr when its file or its data is broken: the fault, naming the file and
  /// the place, is logged and kept in LevelFault().
  const Template* LevelTemplate(const std::vector<DeferredTemplateRef>& list, size_t index);
  /// The first level fault of the run; empty while every level asked for was sound.
  const std::string& LevelFault() const { return levelFault; }

 private:
  void PreloadGame();
  void AppendDebugLine(std::initializer_list<std::string_view> parts);
  void InstantiateShadowBall();
  void LoadLevel();
  void BuildTestLevel();
  void BuildBonusLevel();
  void BuildNormalLevel();
  /// True (and `lastChangeLevel` set) when the cycle of `period` levels steps at this level.
  bool CycleStepDue(int period, int& lastChangeLevel);
  void AdvanceLightingCycle();
  void AdvanceTrackColorCycle();
  void DestroyCurrentLevel();
  LevelController* InstantiateLevel(const Template* levelTemplate);
  int GetCurrentScore();
  /// Folds the older per-level scores into the cumulative score, once; normal loads only.
  void MigrateOldScores();
  void PopulateCoinParticlesPool();
  void PopulateBallParticlesPool();
  void PopulateBonusPointTextPool();
  void InitStackItemMeshPool(LevelController& level);
  void SetNextGradientLightingSchemeID();
  void SetNextTrackColorSchemeID();
  /// A stored cycle index that no longer fits its list reads as 0 and is rewritten.
  int ReadCycleIndex(std::string_view key, size_t count);
  void RegisterUiActions();
  void UnregisterUiActions();
  // results (GameManagerResults.cpp)
  /// Shows the dimming panel from transparent and fades it in on unscaled time, then `onShown`.
  void FadeInDimPanel(float delay, std::function<void()> onShown);
  /// The heading of the result screen for a won or a lost run, with the run's points.
  void ShowResultHeading(bool won);
  bool IsRewardedVideoAvailable();
  void ShowLevelSuccessButtons();
  void ShowLevelFailedButtons();
  /// The end of the gift workflow: the bonus level offer when due, else the next level.
  void CheckForBonusLevel();
  void ShowBonusLevelOffer();
  void EnableBonusLevelSkipButton();
  void AdvanceToNextLevel();
  void RegisterResultActions();
  void UnregisterResultActions();
  void RegisterSettingsActions();
  void UnregisterSettingsActions();
  /// Haptics on at a load while nothing is scored, unless the player chose in settings.
  void ApplyFirstSessionHaptics();
  // rewarded videos (GameManagerRewardedVideos.cpp)
  /// True unless the image's alpha is exactly 0.6 (a dimmed action button); no image is bright.
  bool GetButtonState(const Image* image) const;
  /// When a video is available: stops the confetti if asked, records the kind, freezes the game
  /// and asks the ad broker to show it; true. False, doing nothing, when none is available.
  bool RequestRewardedVideo(const rewardedvideo::Kind& kind, bool stopConfetti);
  /// SetActivePlayerSkin, then LoadLevel: the way on when no video is shown.
  void LoadLevelWithActiveSkin();
  void SkipLevelOutcome(bool rewardGiven);
  void BonusLevelOutcome(bool rewardGiven);
  void ExtraCoinsOutcome(bool rewardGiven);
  void ShopCoinsOutcome(bool rewardGiven);
  void GiftBoostOutcome(bool rewardGiven);
  void GiftReceivedOutcome(bool rewardGiven);
  void RegisterRewardedVideoActions();
  void UnregisterRewardedVideoActions();
  // skins (GameManagerSkins.cpp, GameManagerRandomSkin.cpp)
  /// Alpha of every image: 1 when enabled, 0.6 (dimmed) when not; the colour itself is kept.
  void EnableButtonState(const std::vector<Ref<Image>>& images, bool enabled);
  /// Starts the action button's pulse afresh, or stops it at its rest scale; nothing for a button
  /// without a pulse widget.
  void SetPulse(const Ref<Image>& button, bool beating);
  void ShowWallet();
  void CompleteRandomSelectionProcess();
  void RegisterSkinActions();
  void UnregisterSkinActions();
  // gift (GameManagerGift.cpp)
  /// The stored gift skin, 0 (none) when it lies outside the catalogue.
  int StoredGiftSkin() const;
  void HideGiftOffers();
  void OpenGiftPanelAs(int state);
  void EnterGiftIdle();
  void EnterGiftFilling(int stored);
  void EnterGiftBoostOffer(int stored);
  void EnterGiftBoosted(int stored);
  void EnterGiftReady();
  void EnterGiftUnlocked();
  void EnterGiftLost();
  void SetGiftChestPicture(int giftSkin);
  /// The fill from `from` to `to` percent on real time; CompleteGiftProgression(to) at its end.
  void AnimateGiftProgress(int from, int to);
  void LeaveGift();
  void RegisterGiftActions();
  void UnregisterGiftActions();
  TweenHandle randomSelectionSequence;
  /// The lottery's purchase reached the store (read by CompleteRandomSelectionProcess).
  bool randomPurchaseStored = false;
  /// Levels built and found sound (LevelTemplate checks each once).
  std::vector<const Template*> checkedLevels;
  std::string levelFault;
  /// Reads, in a frame of the spinner, the start screen or the result screen, the level file the
  /// next load will want, so that load does not pay for it (once per level shown).
  void PrefetchLevelFile();
  double levelShownAt = 0.0;
  bool levelFilePrefetched = false;
  /// The prefetched level's geometry, made a piece per idle frame after the read.
  LevelPreparation nextLevelPreparation;
  /// Then the same for the bonus level this level's win offers, when it offers one.
  void PrefetchOfferedBonusLevel();
  /// True while the result screen shows its next-level or try-again button.
  bool ResultButtonsShown() const;
  bool bonusLevelFilePrefetched = false;
};

}  // namespace rs
