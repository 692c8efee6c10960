#pragma once
// One button of the skins panel. It works out from the preference store whether its skin is
// owned, selected, locked until a level, won only by chance or coming soon, and draws that.
// Ownership and selection live only in the store; the flags here are redone at every refresh.

#include "meta/ButtonState.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/store/Prefs.h"

namespace rs {

class GameManager;
class Image;
class SkinController;
class TextLabel;

class SkinSelectButtonController : public Component {
  RS_COMPONENT(SkinSelectButtonController)

 public:
  static void Describe(Fields<SkinSelectButtonController>& f);

  ButtonState buttonState = ButtonState::Unaquirable;
  int skinIndex = 0;
  /// The background; its Outline is the selection border.
  Ref<Image> mainButton;
  Ref<TextLabel> questionMarkText;
  Ref<TextLabel> requiredLevelText;
  Ref<TextLabel> comingSoonText;
  Ref<Image> AlertImage;
  Ref<Image> skinIcon;
  bool showingAlert = false;
  bool isSkinSelected = false;
  bool isSkinAcquired = false;
  bool isAvailableForRandomSelection = false;
  bool isComingSoon = false;

 private:
  Ref<GameManager> gameManager;
  Ref<SkinController> skin;

 public:
  ColorRGBA ButtonBackgroundUnacquiredColor{0.9058824f, 0.9058824f, 0.9058824f, 1.0f};
  ColorRGBA ButtonBackgroundAcquiredColor{1.0f, 1.0f, 1.0f, 1.0f};
  ColorRGBA ButtonBorderUnselectedColor{0.7490196f, 0.7490196f, 0.7490196f, 1.0f};
  ColorRGBA ButtonBorderSelectedColor{0.227451f, 0.6980392f, 0.9058824f, 1.0f};

 private:
  float QuestionMarkRaisedY = 46.0f;
  float SelectedBorderWidth = 10.0f;
  float UnselectedBorderWidth = 5.0f;

 public:
  void OnCreate() override;
  void OnDestroy() override;

  void InitButton(GameManager* hub, int index, SkinController* entry);
  void RefreshButton();
  void OnButtonPressed();
  /// The lottery's highlight (candidates only).
  void SetRandomSelected();
  void ClearRandomSelected();
  void AquireThisSkin();
  /// Owns and selects the skin; the keys are stored in one transaction.
  void AquireAndSelectThisSkin();
  /// The same, with `writes` (a purchase's payment) stored in that one transaction: all or
  /// nothing. False, and nothing owned or selected, when the store refused the writes.
  bool AquireAndSelectThisSkin(Prefs::Batch& writes);

  SkinController* Skin() const;

 private:
  void SetButtonState(ButtonState state);
  void SetOutline(bool enabled, const ColorRGBA& color, float width);
  void SetBackground(const ColorRGBA& color);
};

}  // namespace rs
