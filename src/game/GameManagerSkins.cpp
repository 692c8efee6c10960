// Skins: the catalogue's buttons, the selection and the model it puts on the player, the skins
// panel (which freezes the game while open) and the designer's unlock-all cheat.

#include "game/GameManager.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"

#include "meta/ButtonPulseController.h"
#include "meta/SkinController.h"
#include "meta/SkinSelectButtonController.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiActions.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"

#include <algorithm>
#include <string>

namespace rs {

namespace {

// A dimmed action button is drawn at exactly this alpha.
constexpr float kDimmedButtonAlpha = 0.6f;

// A model under the container with this name survives every change of skin.
constexpr std::string_view kKeptModelName = "DoNotDestroy";

constexpr const char* kSkinActions[] = {"GameManager.OnSkinButtonPressed", "GameManager.OnCloseSkinButtonPressed",
                                        "GameManager.OnSkinPanelTitleTouchStart",
                                        "GameManager.OnSkinPanelTitleTouchStop",
                                        "GameManager.OnSelectRandomSkinSelected"};

void SetLabel(const Ref<TextLabel>& label, int value) {
  if (label) label->SetText(std::to_string(value));
}

}  // namespace

void GameManager::InitSkinsUI() {
  const size_t count = skinSelectButtons.size();
  // The gift chest and the random purchase gather their candidates at the end of a level.
  randomCandidates.reserve(count);
  if (count != skins.size()) {
    log::error("GameManager: {} skin buttons for {} skins; the panel shows the first {}", count, skins.size(),
               std::min(count, skins.size()));
  }
  for (size_t i = 0; i < count && i < skins.size(); ++i) {
    if (SkinSelectButtonController* button = skinSelectButtons[i].Get()) {
      button->InitButton(this, static_cast<int>(i), skins[i].Get());
    }
  }
}

void GameManager::RefreshSkinsUI(bool updateUI) {
  gameui::SetShown(HudAlertImage, false);
  bool hudAlertShown = false;
  if (updateUI) {
    EnableButtonState(skinsUiUnlockRandomButtonImages, false);
    EnableButtonState(skinsUiWatchRVButtonImages, IsRewardedVideoAvailable());
    SetPulse(skinsUiUnlockRandomButton, false);
    SetPulse(skinsUiWatchRVButton, false);
  }
  bool anyUnaquired = false;
  bool anyAlert = false;
  for (const Ref<SkinSelectButtonController>& ref : skinSelectButtons) {
    SkinSelectButtonController* button = ref.Get();
    if (button == nullptr || button->Skin() == nullptr) continue;
    button->RefreshButton();
    anyUnaquired = anyUnaquired || button->buttonState == ButtonState::Unaquired;
    anyAlert = anyAlert || button->showingAlert;
  }
  if (EarnedCoins >= nextRandomUnlockAmount) {
    if (anyUnaquired) {
      if (updateUI) {
        EnableButtonState(skinsUiUnlockRandomButtonImages, true);
        SetPulse(skinsUiUnlockRandomButton, true);
      }
      gameui::SetShown(HudAlertImage, true);
      hudAlertShown = true;
    } else {
      // Nothing left to buy: the video for more coins is the offer that beats.
      const Image* first = skinsUiWatchRVButtonImages.empty() ? nullptr : skinsUiWatchRVButtonImages.front().Get();
      // A dimmed button, or one that cannot beat, asks the ad network nothing.
      if (gameui::PulseOf(skinsUiWatchRVButton) != nullptr && GetButtonState(first) && IsRewardedVideoAvailable()) {
        SetPulse(skinsUiWatchRVButton, true);
      }
    }
  }
  if (!hudAlertShown && anyAlert) gameui::SetShown(HudAlertImage, true);
}

void GameManager::SetPulse(const Ref<Image>& button, bool beating) {
  ButtonPulseController* pulse = gameui::PulseOf(button);
  if (pulse == nullptr) return;
  if (beating) {
    pulse->InitPulse();
  } else {
    pulse->StopPulse();
  }
}

void GameManager::EnableButtonState(const std::vector<Ref<Image>>& images, bool enabled) {
  // Only the alpha changes: the action buttons are flat colours, which a white tint would lose.
  for (const Ref<Image>& image : images) {
    if (image) image->SetAlpha(enabled ? 1.0f : kDimmedButtonAlpha);
  }
}

void GameManager::OnSkinSelected(int skinIndex) {
  PlayAudioEvent(AudioEvent::CoinHit);
  if (skinIndex != selectedSkinID) {
    selectedSkinID = skinIndex;
    Prefs::SetInts({{prefkeys::kCurrentSkinID, skinIndex}, {prefkeys::SkinPrevSelected(skinIndex), 1}});
    SetActivePlayerSkin();
    RefreshSkinsUI(true);
  }
  Sdks::Analytics().DesignEvent("SkinSelected", static_cast<float>(skinIndex));
}

void GameManager::SetActivePlayerSkin() {
  // The alternate model placed in the scene for ad recordings stays whatever is chosen.
  if (useAlternateSkinForAds) return;
  const int id = Prefs::GetInt(prefkeys::kCurrentSkinID, 0);
  if (id < 0 || static_cast<size_t>(id) >= skins.size()) return;
  const SkinController* skin = skins[static_cast<size_t>(id)].Get();
  if (skin == nullptr || !skin->animatorTemplate) return;
  auto* stack = playerStack ? playerStack->GetComponent<PlayerStackController>() : nullptr;
  SceneObject* container = stack != nullptr ? stack->playerModelContainer.Get() : nullptr;
  Scene* scene = GetScene();
  if (container == nullptr || scene == nullptr) return;

  if (container->ChildCount() > 0) {
    SceneObject* previous = container->Child(0);
    if (previous->Name() != kKeptModelName) scene->Destroy(previous);
  }
  SceneObject* model = scene->Instantiate(*skin->animatorTemplate.value, container);
  model->SetLocalPosition(Vec3{0.0f});
  model->SetLocalRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f});

  // Without stickman materials there is no colour to step through.
  if (skin->isStickman && !stickmanMaterials.empty()) {
    int k = Prefs::GetInt(prefkeys::kStickmanColorIndex, 0);
    if (k < 0 || static_cast<size_t>(k) >= stickmanMaterials.size()) k = 0;
    Prefs::SetInt(prefkeys::kStickmanColorIndex, k + 1);
    for (size_t i = 0; i < model->ChildCount(); ++i) {
      if (auto* renderer = model->Child(i)->GetComponent<SkinnedMeshRenderer>()) {
        renderer->SetSharedMaterial(stickmanMaterials[static_cast<size_t>(k)].value);
        break;
      }
    }
  }
  if (PlayerController* p = player.Get()) p->anim = model->GetComponent<Animator>();
}

// ---- the panel ---------------------------------------------------------------------------------

void GameManager::ShowWallet() {
  SetLabel(coinText, EarnedCoins + levelCoinCount);
  SetLabel(skinsUiCoinCountText, EarnedCoins);
}

void GameManager::OnSkinButtonPressed() {
  // The settings card leaves the skins button free to press; opened over it, the shop's close
  // would set the game running again under the settings panel.
  if (settingsPanelOpen) return;
  PlayAudioEvent(AudioEvent::CoinHit);
  randomSkinSelectionInProgress = false;
  UIOpen = true;
  gameui::SetShown(skinsUiPanel, true);
  SetLabel(skinsUiCoinCountText, EarnedCoins);
  RefreshSkinsUI(true);
  SetLabel(skinsUiWatchRVButtonCoinCountText, WatchRVRewardAmount);
  Time::SetTimeScale(0.0f);
}

void GameManager::OnCloseSkinButtonPressed() {
  if (preventSkinsUiFromClosing) return;
  UIOpen = false;
  ShowWallet();
  RefreshSkinsUI(false);
  gameui::SetShown(skinsUiPanel, false);
  SetActivePlayerSkin();
  Time::SetTimeScale(defaultTimeScale);
  PlayAudioEvent(AudioEvent::CoinHit);
  // A level still waiting for its first touch starts again with the new skin.
  if (!gameInPlay) LoadLevel();
}

void GameManager::OnSkinPanelTitleTouchStart() {
  if (enableSkinsCheat) skinPanelTitleTouchStartTime = static_cast<float>(Time::RealtimeSinceStartup());
}

void GameManager::OnSkinPanelTitleTouchStop() {
  if (!enableSkinsCheat || skinPanelTitleTouchStartTime <= 0.0f) return;
  if (static_cast<float>(Time::RealtimeSinceStartup()) <= skinPanelTitleTouchStartTime + skinPanelTitleTouchStartDuration) {
    return;
  }
  skinPanelTitleTouchStartTime = 0.0f;
  Prefs::Batch unlocks;
  for (size_t i = 0; i < skins.size(); ++i) {
    const SkinController* skin = skins[i].Get();
    if (skin != nullptr && !skin->ComingSoon) unlocks.SetInt(prefkeys::SkinAcquired(static_cast<int>(i)), 1);
  }
  unlocks.Commit();
  RefreshSkinsUI(true);
  DoHaptic(HapticKind::HeavyImpact);
}

void GameManager::RegisterSkinActions() {
  UiActions::Register(kSkinActions[0], [this] { OnSkinButtonPressed(); });
  UiActions::Register(kSkinActions[1], [this] { OnCloseSkinButtonPressed(); });
  UiActions::Register(kSkinActions[2], [this] { OnSkinPanelTitleTouchStart(); });
  UiActions::Register(kSkinActions[3], [this] { OnSkinPanelTitleTouchStop(); });
  UiActions::Register(kSkinActions[4], [this] { OnSelectRandomSkinSelected(); });
}

void GameManager::UnregisterSkinActions() {
  for (const char* name : kSkinActions) UiActions::Unregister(name);
  randomSelectionSequence.Kill();
}

}  // namespace rs
