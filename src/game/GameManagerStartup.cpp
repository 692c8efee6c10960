// Start-up: creation, the publisher's loaded and ready notifications, preload and the every-frame
// sunburst turn.

#include "game/GameManager.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"

#include "ads/AdBrokerController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiActions.h"
#include "player/PlayerController.h"

namespace rs {

namespace {

constexpr int kTargetFrameRate = 60;

RigidBody* PlayerBody(const Ref<PlayerController>& player) {
  if (!player) return nullptr;
  if (player->rb) return player->rb.Get();
  return player->Owner().GetComponent<RigidBody>();
}

}  // namespace

void GameManager::OnCreate() {
  gameui::SetShown(spinnerPanel, true);

  if (SceneObject* broker = GetScene()->Find("AdBroker")) adBroker = broker->GetComponent<AdBrokerController>();

  PublisherSdk& publisher = Sdks::Publisher();
  publisher.Loaded().Subscribe(
      [this](bool success, const PublisherError& error) { OnPublisherLoadedEvent(success, error); }, this);
  publisher.Ready().Subscribe([this] { OnPublisherReadyEvent(); }, this);
  publisher.Initialize();

  gradientCycleSchemes.clear();
  for (const EnvironmentLightingScheme& scheme : environmentLightingSchemes) {
    if (scheme.schemeName == AmbientLightingSchemeName::GradientCycleMember) gradientCycleSchemes.push_back(scheme);
  }
  cycledTrackColorSchemes.clear();
  for (const TrackColorScheme& scheme : trackColorSchemes) {
    if (scheme.includeInProgressionCycle) cycledTrackColorSchemes.push_back(scheme);
  }

  ReloadCycleChangeLevels();
  RegisterUiActions();
}

void GameManager::ReloadCycleChangeLevels() {
  lastGradientChangeLevel = Prefs::GetInt(prefkeys::kLastGradientChangeLevel, 0);
  lastTrackColorSchemeChangedLevel = Prefs::GetInt(prefkeys::kLastTrackColorSchemeChangedLevel, 0);
}

void GameManager::OnBeforeFirstFrame() {
  // The ball must not fall before a level exists; every level load switches gravity on again. The
  // ready notification can come before this hook (both belong to the first frame), and then the
  // level already stands and keeps its gravity.
  if (isSdkReady) return;
  if (RigidBody* body = PlayerBody(player)) body->SetUseGravity(false);
}

void GameManager::OnUpdate() {
  // Idle frames only, and never one whose press may start play or leave the screen: the start
  // screen before the first touch, and the result screen once its buttons wait (a player who
  // starts at once leaves the next level to be read and made there, before it is needed).
  if (!Input::PointerPressed() && (!levelStarted || ResultButtonsShown())) {
    if (!levelFilePrefetched) {
      PrefetchLevelFile();
    } else if (!nextLevelPreparation.Step() && !bonusLevelFilePrefetched) {
      PrefetchOfferedBonusLevel();
    }
  }
  if (giftWorkflowState == 0) return;
  if (SceneObject* sunburst = gameui::ObjectOf(giftSunburst)) {
    sunburst->RotateLocal(Vec3{0.0f, 0.0f, giftSunburstRotationSpeed * Time::DeltaTime()});
  }
}

void GameManager::OnDestroy() { UnregisterUiActions(); }

void GameManager::OnPublisherLoadedEvent(bool success, const PublisherError& error) {
  if (success) return;
  if (levelText) levelText->SetText(error.name.empty() ? std::string("PS Load Failed") : error.name);
}

void GameManager::OnPublisherReadyEvent() {
  isSdkReady = true;
  HideSpinnerPanel();
  noLevelBreakBeforeLevel = 1;
  levelBreakInterval = 15.0f;
  PreloadGame();
  LoadLevel();
}

AdBrokerController* GameManager::AdBroker() const { return adBroker.Get(); }

void GameManager::HideSpinnerPanel() { gameui::SetShown(spinnerPanel, false); }

void GameManager::PreloadGame() {
  Time::SetTargetFrameRate(kTargetFrameRate);
  deviceSupportsHaptic = Sdks::Haptics().IsSupported();
  defaultTimeScale = Time::TimeScale();
  if (bonusPointsTextTemplate) {
    if (auto* rect = bonusPointsTextTemplate->GetComponent<RectTransform>()) {
      bonusPointTextDefaultPosition = rect->AnchoredPosition();
    }
    bonusPointTextDefaultColor = bonusPointsTextTemplate->Color();
  }
  vibrateActive = Prefs::GetInt(prefkeys::kVibrateActive, 0) == 1;
  InstantiateShadowBall();

  if (Prefs::GetInt(prefkeys::kAudioHasBeenConfigured, 0) != 0) {
    audioActive = Prefs::GetInt(prefkeys::kAudioActive, 0) == 1;
  } else {
    Prefs::SetInt(prefkeys::kAudioHasBeenConfigured, 1);
    Prefs::SetInt(prefkeys::kAudioActive, 1);
    audioActive = true;
  }

  if (timerText) {
    gameui::SetShown(timerText, enableTestMode);
    if (enableTestMode) timerText->SetText("");
  }
  InitSkinsUI();
  SetActivePlayerSkin();
  PopulateCoinParticlesPool();
  PopulateBallParticlesPool();
  PopulateBonusPointTextPool();
}

void GameManager::InstantiateShadowBall() {
  if (!player) return;
  // The copy is stripped while it is outside the scene, so none of the player's behaviour or
  // physics ever runs on it.
  std::unique_ptr<SceneObject> copy = CloneTree(player->Owner());
  if (auto* controller = copy->GetComponent<PlayerController>()) copy->RemoveComponentNow(controller);
  if (auto* sphere = copy->GetComponent<SphereCollider>()) copy->RemoveComponentNow(sphere);
  if (auto* body = copy->GetComponent<RigidBody>()) copy->RemoveComponentNow(body);
  copy->SetName(player->Owner().Name() + " (shadow)");
  copy->SetActive(false);
  shadowBall = GetScene()->Adopt(std::move(copy), nullptr, true);
}

void GameManager::RegisterUiActions() {
  UiActions::Register("GameManager.HideSpinnerPanel", [this] { HideSpinnerPanel(); });
  RegisterResultActions();
  RegisterRewardedVideoActions();
  RegisterSettingsActions();
  RegisterSkinActions();
  RegisterGiftActions();
}

void GameManager::UnregisterUiActions() {
  UiActions::Unregister("GameManager.HideSpinnerPanel");
  UnregisterResultActions();
  UnregisterRewardedVideoActions();
  UnregisterSettingsActions();
  UnregisterSkinActions();
  UnregisterGiftActions();
}

}  // namespace rs
