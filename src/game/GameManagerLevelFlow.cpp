// Level loading and progression: choosing and building the level, the two look cycles, the
// level numbering, the first touch and the small calls the level and its features make.

#include "game/GameManager.h"

#include "game/GameBootstrap.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"

#include "level/LevelController.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/ui/TextLabel.h"
#include "player/CameraRigController.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "player/StackItemMeshController.h"

#include <algorithm>

namespace rs {

namespace {

void SetLabel(const Ref<TextLabel>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

PlayerStackController* StackOf(const Ref<SceneObject>& playerStack) {
  return playerStack ? playerStack->GetComponent<PlayerStackController>() : nullptr;
}

}  // namespace

void GameManager::LoadLevel() {
  Time::SetTimeScale(defaultTimeScale);
  gameInPlay = false;

  gameui::SetShown(openSkinsUIButton, true);
  PlayerStackController* stack = StackOf(playerStack);
  if (stack != nullptr) gameui::SetShown(stack->dustParticles, false);
  gameui::SetShown(water, false);

  levelCoinCount = 0;
  levelStarted = false;
  levelShownAt = Time::RealtimeSinceStartup();
  levelFilePrefetched = false;
  nextLevelPreparation.Clear();
  bonusLevelFilePrefetched = false;

  gameui::SetShown(scoreText, true);
  gameui::SetShown(bonusPointsTextTemplate, false);
  HideBonusPointsTexts();
  gameui::SetShown(NextLevelButton, false);
  gameui::SetShown(TryAgainButton, false);
  gameui::SetShown(SkipLevelButton, false);
  gameui::SetShown(GetMoreCoinsButton, false);

  SetGiftWorfkflowState(0);
  if (cameraRig) {
    if (auto* rig = cameraRig->GetComponent<CameraRigController>()) rig->ResetRig();
  }
  if (stack != nullptr) stack->SetActiveItemsCount(0);

  EarnedCoins = Prefs::GetIntInRange(prefkeys::kEarnedCoins, 0, prefkeys::kMaxCoins);
  SetLabel(coinText, std::to_string(EarnedCoins));
  RandomPurchaseCount = Prefs::GetIntInRange(prefkeys::kRandomPurchaseCount, 0, prefkeys::kMaxRandomPurchaseCount);
  nextRandomUnlockAmount = math::SaturatingAdd(StartingRandomPurchaseAmount,
                                               math::SaturatingMul(RandomPurchaseCount, RandomPurchaseIncrementAmount));
  SetLabel(skinsUnlockRandomButtonCoinCountText, std::to_string(nextRandomUnlockAmount));
  SetLabel(skinsUiWatchRVButtonCoinCountText, std::to_string(WatchRVRewardAmount));

  const int playBonusLevel = Prefs::GetInt(prefkeys::kPlayBonusLevel, 0);
  Prefs::SetInt(prefkeys::kPlayBonusLevel, 0);
  if (enableTestMode) {
    BuildTestLevel();
  } else if (playBonusLevel == 1) {
    BuildBonusLevel();
  } else {
    BuildNormalLevel();
  }
  LevelController* level = currentLevel.Get();
  if (level == nullptr) {
    log::error("GameManager: no level could be built (see the message above); the game waits");
    return;
  }

  SetLabel(scoreText, std::to_string(GetCurrentScore()));
  gameui::SetShown(water, level->enableWater);
  InitStackItemMeshPool(*level);
  StackItemMeshController* firstItem =
      InstantiateNewStackItemMesh(level->startingPlayerStackItemType, true, true);
  if (stack != nullptr) stack->InitStack(firstItem);
  RefreshSkinsUI(false);

  if (scoreText && scoreText->Text() == "0") ApplyFirstSessionHaptics();
  if (player) player->PrepareForLevelStart();

  uiTween.Kill();
  uiTween2.Kill();
  gameui::SetShown(TryAgainButton, false);
  gameui::SetShown(SkipLevelButton, false);
  gameui::SetShown(NextLevelButton, false);
  gameui::SetShown(GetMoreCoinsButton, false);
  gameui::SetShown(panelButtonsBackground, false);

  if (player) {
    RigidBody* body = player->rb ? player->rb.Get() : player->Owner().GetComponent<RigidBody>();
    if (body != nullptr) body->SetUseGravity(true);
  }
  Sdks::Publisher().LevelStarted(currentUserFacingLevelIndex);
}

void GameManager::BuildTestLevel() {
  // The level placed in the scene is reused as it is: nothing is destroyed or instantiated.
  if (!currentLevel) {
    log::error("GameManager: test mode needs the scene's level in currentLevel");
    return;
  }
  currentLevel->InitLevel(this);
  SetLabel(levelText, "TEST LEVEL");
  if (currentLevel->environmentLightingScheme == AmbientLightingSchemeName::GradientCycleMember) {
    currentLevel->OverrideLightingScheme(0, true);
  }
}

void GameManager::BuildBonusLevel() {
  DestroyCurrentLevel();
  if (bonusLevels.empty()) {
    log::error("GameManager: bonusLevels is empty");
    return;
  }
  currentBonusLevelIndex = Prefs::GetInt(prefkeys::kBonusLevelIndex, 0);
  // A negative index only comes from a damaged store; like one past the end it restarts at 0.
  if (currentBonusLevelIndex > static_cast<int>(bonusLevels.size()) - 1 || currentBonusLevelIndex < 0) {
    currentBonusLevelIndex = 0;
    Prefs::SetInt(prefkeys::kBonusLevelIndex, 0);
  }
  currentLevel = InstantiateLevel(LevelTemplate(bonusLevels, static_cast<size_t>(currentBonusLevelIndex)));
  if (!currentLevel) return;
  currentLevel->InitLevel(this);
  SetLabel(levelText, "BONUS LEVEL");
  gameui::SetShown(HandSlideImage, true);
}

void GameManager::BuildNormalLevel() {
  DestroyCurrentLevel();
  if (levels.empty()) {
    log::error("GameManager: levels is empty");
    return;
  }
  currentLevelIndex = Prefs::GetInt(prefkeys::kCurrentLevelIndex, 0);
  currentLevelLoopIndex = Prefs::GetIntInRange(prefkeys::kCurrentLevelLoopIndex, 0, prefkeys::kMaxLevelLoopIndex);
  const int levelCount = static_cast<int>(levels.size());
  if (currentLevelIndex > levelCount - 1) {
    currentLevelIndex = 0;
    currentLevelLoopIndex = std::min(currentLevelLoopIndex + 1, prefkeys::kMaxLevelLoopIndex);
    // One transaction: a kill between the two would send the player back a whole loop.
    Prefs::SetInts({{prefkeys::kCurrentLevelIndex, currentLevelIndex},
                    {prefkeys::kCurrentLevelLoopIndex, currentLevelLoopIndex}});
  } else if (currentLevelIndex < 0) {
    // Only a damaged store holds a negative index; it restarts the current loop.
    log::warn("GameManager: stored CurrentLevelIndex {} is negative; playing level index 0", currentLevelIndex);
    currentLevelIndex = 0;
    Prefs::SetInt(prefkeys::kCurrentLevelIndex, 0);
  }
  currentUserFacingLevelIndex =
      math::SaturatingAdd(currentLevelIndex, math::SaturatingMul(currentLevelLoopIndex, levelCount));
  currentUserFacingLevel = math::SaturatingAdd(currentUserFacingLevelIndex, 1);
  MigrateOldScores();

  currentLevel = InstantiateLevel(LevelTemplate(levels, static_cast<size_t>(currentLevelIndex)));
  if (!currentLevel) return;
  currentLevel->InitLevel(this);
  SetLabel(levelText, "LEVEL " + std::to_string(currentUserFacingLevel));
  gameui::SetShown(HandSlideImage, true);

  if (currentLevel->environmentLightingScheme == AmbientLightingSchemeName::GradientCycleMember) {
    AdvanceLightingCycle();
  }
  AdvanceTrackColorCycle();
}

bool GameManager::CycleStepDue(int period, int& lastChangeLevel) {
  // Comparing with the last change level makes a cycle advance at most once per user-facing level,
  // however often that level is loaded again. The step stores the level with the new index.
  const int n = currentUserFacingLevelIndex;
  if (n <= 0 || period <= 0 || n % period != 0 || n == lastChangeLevel) return false;
  lastChangeLevel = n;
  return true;
}

void GameManager::AdvanceLightingCycle() {
  if (CycleStepDue(gradientCycleCount, lastGradientChangeLevel)) {
    SetNextGradientLightingSchemeID();
  }
  const int index = ReadCycleIndex(prefkeys::kCurrentGradientLightingSchemeIndex, gradientCycleSchemes.size());
  currentLevel->OverrideLightingScheme(index, true);
}

void GameManager::AdvanceTrackColorCycle() {
  if (CycleStepDue(cycleTrackColorSchemeEveryNLevels, lastTrackColorSchemeChangedLevel)) {
    SetNextTrackColorSchemeID();
  }
  const int index = ReadCycleIndex(prefkeys::kCurrentTrackColorSchemeIndex, cycledTrackColorSchemes.size());
  currentLevel->OverrideTrackColorScheme(index, true);
}

void GameManager::DestroyCurrentLevel() {
  if (currentLevel) GetScene()->Destroy(&currentLevel->Owner());
  currentLevel = nullptr;
}

const Template* GameManager::LevelTemplate(const std::vector<DeferredTemplateRef>& list, size_t index) {
  if (index >= list.size()) return nullptr;
  const char* field = &list == &bonusLevels ? "bonusLevels" : "levels";
  const std::string where = std::string(field) + "[" + std::to_string(index) + "]";
  std::string error;
  const Template* level = list[index].Get(error);
  if (level != nullptr && std::find(checkedLevels.begin(), checkedLevels.end(), level) != checkedLevels.end()) {
    return level;
  }
  if (level == nullptr) {
    error = "GameManager." + where + ": " + error;
  } else if (CheckLevelData(*this, *level, where + " (" + level->Source() + ")", error)) {
    checkedLevels.push_back(level);
    return level;
  }
  log::error("{}", error);
  if (levelFault.empty()) levelFault = error;
  return nullptr;
}

void GameManager::PrefetchLevelFile() {
  // The spinner and the start screen leave a frame most of its time; a short wait keeps the
  // frames that build and first show a level as light as they were.
  constexpr double kAfterShown = 0.05;
  if (Time::RealtimeSinceStartup() - levelShownAt < kAfterShown || enableTestMode || levels.empty()) return;
  levelFilePrefetched = true;
  const int count = static_cast<int>(levels.size());
  const int stored = Prefs::GetInt(prefkeys::kCurrentLevelIndex, 0);
  const auto normal = [&](int index) { return &levels[static_cast<size_t>(index >= 0 && index < count ? index : 0)]; };
  const DeferredTemplateRef* next = nullptr;
  if (!isSdkReady) {
    // Before the first load: the level it will build.
    const int bonus = Prefs::GetInt(prefkeys::kBonusLevelIndex, 0);
    const bool playsBonus = Prefs::GetInt(prefkeys::kPlayBonusLevel, 0) == 1 && !bonusLevels.empty();
    next = playsBonus ? &bonusLevels[static_cast<size_t>(bonus >= 0 && bonus < static_cast<int>(bonusLevels.size()) ? bonus : 0)]
                      : normal(stored);
  } else if (currentLevel) {
    // After a normal level comes the one after it (the stored index moves on only with the win);
    // a bonus level leaves the stored index where play goes on.
    next = currentLevel->isBonusLevel ? normal(stored) : normal(currentLevelIndex + 1);
  }
  // A file that does not build is reported by the load that needs it, with its checks.
  std::string unused;
  if (const Template* level = next != nullptr ? next->Get(unused) : nullptr) nextLevelPreparation.Begin(*level);
}

bool GameManager::ResultButtonsShown() const {
  const SceneObject* next = gameui::ObjectOf(NextLevelButton);
  const SceneObject* again = gameui::ObjectOf(TryAgainButton);
  return (next != nullptr && next->ActiveSelf()) || (again != nullptr && again->ActiveSelf());
}

void GameManager::PrefetchOfferedBonusLevel() {
  bonusLevelFilePrefetched = true;
  if (!currentLevel || currentLevel->isBonusLevel || bonusLevels.empty()) return;
  // The flag stays raised while no video was there to offer, so a later win offers it then.
  const bool offers = Prefs::GetInt(prefkeys::kOfferBonusLevel, 0) == 1 ||
                      (showBonusLevelOfferEveryNlevels > 0 && currentUserFacingLevel % showBonusLevelOfferEveryNlevels == 0);
  if (!offers) return;
  const int stored = Prefs::GetInt(prefkeys::kBonusLevelIndex, 0);
  const size_t index = stored >= 0 && static_cast<size_t>(stored) < bonusLevels.size() ? static_cast<size_t>(stored) : 0;
  std::string unused;
  if (const Template* level = bonusLevels[index].Get(unused)) nextLevelPreparation.Begin(*level);
}

LevelController* GameManager::InstantiateLevel(const Template* levelTemplate) {
  if (levelTemplate == nullptr) return nullptr;  // LevelTemplate said why
  SceneObject* root = GetScene()->Instantiate(*levelTemplate);
  if (root != nullptr) ParticleSystem::MakeRoomBelow(*root);  // effects shown later in the run
  auto* level = root != nullptr ? root->GetComponent<LevelController>() : nullptr;
  if (level == nullptr) {
    log::error("GameManager: level template {} has no LevelController on its root", levelTemplate->Source());
    if (root != nullptr) GetScene()->Destroy(root);
  }
  return level;
}

void GameManager::StartLevelPlay() {
  gameInPlay = true;
  levelStarted = true;
  if (player) player->DoLevelStart();
  gameui::SetShown(HandSlideImage, false);
  gameui::SetShown(scoreText, false);
  levelStartTime = Time::TimeSinceLevelLoad();
}

void GameManager::InitPlayerStartPosition(const Vec3& startPosition, const Quat& startRotation) {
  if (player) player->Owner().SetPosition(startPosition);
  if (cameraRig) cameraRig->SetPositionAndRotation(startPosition, startRotation);
  if (player && player->playerSlideControl) player->playerSlideControl->SetRotation(startRotation);
  if (player && player->slideAnchor) player->slideAnchor->SetLocalPosition(Vec3{0.0f});
}

}  // namespace rs
