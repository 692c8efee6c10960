/*
 * Turns stored preferences, the player's level and a skin entry into one button state, and records
 * ownership when a skin is gained. InitButton supplies the hub, the index and the entry, and has
 * to run before a press can do anything. RefreshButton then reads the store and picks the state,
 * and SetButtonState draws it and sets the flags that the random highlight relies on. Presses go
 * out through the hub's OnSkinSelected, as does a successful acquire-and-select. The store is the
 * source of truth, so a change to it shows here only after another RefreshButton.
 */
#include "meta/SkinSelectButtonController.h"

#include "game/GameManager.h"
#include "game/GameUi.h"
#include "game/PreferenceKeys.h"
#include "meta/SkinController.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Sdks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace rs {

namespace {

void DesignEvent(const char* name, int value) { Sdks::Analytics().DesignEvent(name, static_cast<float>(value)); }

}  // namespace

void SkinSelectButtonController::Describe(Fields<SkinSelectButtonController>& f) {
  using B = SkinSelectButtonController;
  f.Add("mainButton", &B::mainButton)
      .Add("questionMarkText", &B::questionMarkText)
      .Add("requiredLevelText", &B::requiredLevelText)
      .Add("comingSoonText", &B::comingSoonText)
      .Add("AlertImage", &B::AlertImage)
      .Add("skinIcon", &B::skinIcon)
      .Add("ButtonBackgroundUnacquiredColor", &B::ButtonBackgroundUnacquiredColor)
      .Add("ButtonBackgroundAcquiredColor", &B::ButtonBackgroundAcquiredColor)
      .Add("ButtonBorderUnselectedColor", &B::ButtonBorderUnselectedColor)
      .Add("ButtonBorderSelectedColor", &B::ButtonBorderSelectedColor)
      .Add("QuestionMarkRaisedY", &B::QuestionMarkRaisedY)
      .Add("SelectedBorderWidth", &B::SelectedBorderWidth)
      .Add("UnselectedBorderWidth", &B::UnselectedBorderWidth);
}

void SkinSelectButtonController::OnCreate() {
  // The press reaches this button through the Button on the same object.
  if (auto* button = Owner().GetComponent<Button>()) button->onClick = [this] { OnButtonPressed(); };
}

void SkinSelectButtonController::OnDestroy() {
  // The handler captures this component, so it is cleared here; a Button that outlived the
  // component would otherwise call into a destroyed object.
  if (auto* button = Owner().GetComponent<Button>()) button->onClick = nullptr;
}

// All three fields are set before the refresh because RefreshButton reads each of them. Calling it
// again rebinds the button to another skin.
void SkinSelectButtonController::InitButton(GameManager* hub, int index, SkinController* entry) {
  gameManager = hub;
  skinIndex = index;
  skin = entry;
  RefreshButton();
}

SkinController* SkinSelectButtonController::Skin() const { return skin.Get(); }

// Redraws from the store, but can also write to it: a skin whose level has been reached is granted
// here. The grant happens once, since the next refresh reads the stored 1 and goes straight to the
// owned drawing.
void SkinSelectButtonController::RefreshButton() {
  showingAlert = false;
  // The default of 0 makes skin 0 the selected one in a store that has no selection yet.
  isSkinSelected = Prefs::GetInt(prefkeys::kCurrentSkinID, 0) == skinIndex;
  const int acquired = Prefs::GetInt(prefkeys::SkinAcquired(skinIndex), 0);
  // This mirrors the stored value alone. Skin 0 counts as owned without a stored 1, so code that
  // tests this flag has to let index 0 through separately.
  isSkinAcquired = acquired == 1;
  const SkinController* entry = skin.Get();
  const GameManager* hub = gameManager.Get();
  // The lock tests run only for a skin that is neither the default, nor selected, nor stored as
  // acquired. Without an entry or a hub there is nothing to test against, and the button falls
  // through to the plain owned or selected drawing.
  if (skinIndex != 0 && !isSkinSelected && acquired != 1 && entry != nullptr && hub != nullptr) {
    // The order of the tests matters: a coming-soon skin is never granted by level, and neither is
    // one reserved for random selection, whatever their level fields hold.
    if (entry->ComingSoon) {
      SetButtonState(ButtonState::ComingSoon);
    } else if (entry->availableForRandomSelection) {
      SetButtonState(ButtonState::Unaquired);
    } else if (hub->currentUserFacingLevel < entry->availableAfterLevel) {
      SetButtonState(ButtonState::Unaquirable);
    } else {
      // Reached once the level is no longer below the threshold. With availableAfterLevel 5, level
      // 4 stays locked and level 5 earns the skin.
      DesignEvent("SkinEarnedByLevel", entry->availableAfterLevel);
      AquireThisSkin();
      SetButtonState(ButtonState::Aquired);
    }
    return;
  }
  SetButtonState(isSkinSelected ? ButtonState::Selected : ButtonState::Aquired);
}

// Starts from a blank button and then switches on what the state needs, so nothing from the
// previous state stays visible. The availability and coming-soon flags are set in every case for
// the same reason. showingAlert is the exception: RefreshButton clears it beforehand, and only the
// owned case raises it.
void SkinSelectButtonController::SetButtonState(ButtonState state) {
  buttonState = state;
  gameui::SetShown(skinIcon, false);
  gameui::SetShown(questionMarkText, false);
  gameui::SetShown(requiredLevelText, false);
  gameui::SetShown(comingSoonText, false);
  gameui::SetShown(AlertImage, false);
  // With enabled false, SetOutline returns before it uses the colour and the width, so those two
  // arguments have no effect here.
  SetOutline(false, ButtonBorderUnselectedColor, 0.0f);
  const SkinController* entry = skin.Get();
  switch (state) {
    case ButtonState::Unaquirable: {
      gameui::SetShown(questionMarkText, true);
      if (questionMarkText) {
        if (auto* rect = questionMarkText->Owner().GetComponent<RectTransform>()) {
          // Only the height changes, to make room for the level text; x keeps the value it has in
          // the layout.
          rect->SetAnchoredPosition(Vec2{rect->AnchoredPosition().x, QuestionMarkRaisedY});
        }
      }
      gameui::SetShown(requiredLevelText, true);
      if (requiredLevelText && entry != nullptr && gameManager) {
        // The first number never falls below the start of the range. For a range of 5 to 8, a
        // player at level 3 sees "5 / 8" and one at level 6 sees "6 / 8". The unlock itself is
        // decided in RefreshButton by availableAfterLevel, not by these two numbers.
        const int from = std::max(gameManager->currentUserFacingLevel, entry->availableAfterLevelRangeStart);
        requiredLevelText->SetText(std::to_string(from) + " / " +
                                   std::to_string(entry->availableAfterLevelRangeEnd) + "\nLEVELS");
      }
      SetBackground(ButtonBackgroundUnacquiredColor);
      isAvailableForRandomSelection = false;
      isComingSoon = false;
      break;
    }
    case ButtonState::Unaquired:
      gameui::SetShown(questionMarkText, true);
      SetBackground(ButtonBackgroundUnacquiredColor);
      isAvailableForRandomSelection = true;
      isComingSoon = false;
      break;
    case ButtonState::Aquired:
      gameui::SetShown(skinIcon, true);
      if (skinIcon && entry != nullptr) skinIcon->SetSprite(entry->skinImage.value);
      // The alert marks a skin that is owned but has never been selected. AquireAndSelectThisSkin
      // stores the previously-selected key along with the ownership, so a skin gained that way
      // shows no alert. Skin 0 is exempt because it was never gained.
      if (skinIndex != 0 && Prefs::GetInt(prefkeys::SkinPrevSelected(skinIndex), 0) == 0) {
        gameui::SetShown(AlertImage, true);
        showingAlert = true;
      }
      SetBackground(ButtonBackgroundAcquiredColor);
      SetOutline(true, ButtonBorderUnselectedColor, UnselectedBorderWidth);
      isAvailableForRandomSelection = false;
      isComingSoon = false;
      break;
    case ButtonState::Selected:
      gameui::SetShown(skinIcon, true);
      if (skinIcon && entry != nullptr) skinIcon->SetSprite(entry->skinImage.value);
      SetBackground(ButtonBackgroundAcquiredColor);
      SetOutline(true, ButtonBorderSelectedColor, SelectedBorderWidth);
      isAvailableForRandomSelection = false;
      isComingSoon = false;
      break;
    case ButtonState::ComingSoon:
      gameui::SetShown(comingSoonText, true);
      SetBackground(ButtonBackgroundUnacquiredColor);
      isAvailableForRandomSelection = false;
      isComingSoon = true;
      break;
  }
}

// The outline sits on the same object as the background image. If either is absent the call does
// nothing, so a layout without a border still works.
void SkinSelectButtonController::SetOutline(bool enabled, const ColorRGBA& color, float width) {
  Image* background = mainButton.Get();
  if (background == nullptr) return;
  Outline* outline = background->Owner().GetComponent<Outline>();
  if (outline == nullptr) return;
  outline->SetEnabled(enabled);
  if (!enabled) return;
  outline->SetEffectColor(color);
  outline->SetEffectDistance(Vec2{width, width});
}

void SkinSelectButtonController::SetBackground(const ColorRGBA& color) {
  if (mainButton) mainButton->SetColor(color);
}

void SkinSelectButtonController::OnButtonPressed() {
  GameManager* hub = gameManager.Get();
  // A button that InitButton has not reached yet has no hub and stops here too.
  if (hub == nullptr || hub->skinUiInputDisabled) return;
  // Locked skins ignore the press without feedback.
  if (skinIndex != 0 && !isSkinAcquired) return;
  hub->OnSkinSelected(skinIndex);
}

void SkinSelectButtonController::SetRandomSelected() {
  // The flag is true only in the Unaquired state, whose normal look has no outline. That is why
  // ClearRandomSelected can simply switch the outline off instead of restoring an earlier one.
  if (isAvailableForRandomSelection) SetOutline(true, ButtonBorderSelectedColor, SelectedBorderWidth);
}

void SkinSelectButtonController::ClearRandomSelected() {
  if (isAvailableForRandomSelection) SetOutline(false, ButtonBorderSelectedColor, 0.0f);
}

// Grants ownership without selecting: the current skin and the previously-selected key stay as
// they are, which is what lets the alert appear afterwards.
void SkinSelectButtonController::AquireThisSkin() {
  isSkinAcquired = true;
  Prefs::SetInt(prefkeys::SkinAcquired(skinIndex), 1);
  DesignEvent("SkinAcquired", skinIndex);
}

void SkinSelectButtonController::AquireAndSelectThisSkin() {
  Prefs::Batch writes;
  AquireAndSelectThisSkin(writes);
}

// Adds three keys to whatever the batch already holds and commits them together. The hub is told
// only after the commit succeeds, so it never acts on a selection that was not stored. The members
// of this button are left alone and catch up at the next RefreshButton.
bool SkinSelectButtonController::AquireAndSelectThisSkin(Prefs::Batch& writes) {
  writes.SetInt(prefkeys::SkinAcquired(skinIndex), 1)
      .SetInt(prefkeys::kCurrentSkinID, skinIndex)
      .SetInt(prefkeys::SkinPrevSelected(skinIndex), 1);
  if (!writes.Commit()) {
    log::error("SkinSelectButtonController: skin {} could not be stored; it stays unowned", skinIndex);
    return false;
  }
  if (GameManager* hub = gameManager.Get()) hub->OnSkinSelected(skinIndex);
  return true;
}

}  // namespace rs
