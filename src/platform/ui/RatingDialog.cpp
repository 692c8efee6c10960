/*
 * Builds the rating dialog once, hidden, and then only switches it on and off. Star buttons light
 * the row while pressed and pass their number to onRate when clicked; "Not now" calls onNotNow.
 * Neither choice hides the dialog here, so whoever handles the callback calls Hide().
 */
#include "platform/ui/RatingDialog.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFactory.h"

namespace rs {

namespace {

using L = ModalLayout;

constexpr float kStarSize = 150.0f;
constexpr float kStarPitch = 170.0f;

}  // namespace

RatingDialog* RatingDialog::Create(Scene& scene, const RatingDialogDef& def) {
  SceneObject* root = UiFactory::CreateCanvas(scene, "RatingDialog", def.sortOrder);
  auto* dialog = root->AddComponent<RatingDialog>();
  dialog->starOn_ = def.starOn;
  dialog->starOff_ = def.starOff;

  // Added before the card, because later siblings draw over earlier ones.
  ModalLayout::AddBlockingBackdrop(scene, *root, def.backdrop);

  SceneObject* card = UiFactory::CreateElement(scene, *root, L::Centered("Card", {0.5f, 0.5f}, {0, 0}, {1000, 680}));
  UiFactory::AddImage(*card, def.card, 60);
  UiFactory::CreateLabel(scene, *card, L::Centered("Title", {0.5f, 1.0f}, {0, -110}, {920, 110}), {def.title, 84, def.ink});
  UiFactory::CreateLabel(scene, *card, L::Centered("Prompt", {0.5f, 1.0f}, {0, -210}, {920, 70}),
                         {def.prompt, 50, ColorRGBA{def.ink.r, def.ink.g, def.ink.b, 0.7f}});
  dialog->BuildStars(scene, *card, def);

  // The callbacks hold a Ref and test it on each call instead of keeping the raw pointer. The
  // handler is also tested, as calling an empty std::function throws.
  Ref<RatingDialog> self = dialog;
  Button* notNow = UiFactory::CreateButton(scene, *card, L::Centered("NotNowButton", {0.5f, 0.0f}, {0, 105}, {480, 120}),
                                           ColorRGBA{0.92f, 0.93f, 0.96f, 1.0f}, {"Not now", 58, def.ink});
  notNow->onClick = [self] {
    if (self && self->onNotNow) self->onNotNow();
  };
  dialog->notNow_ = notNow;
  // Switched off only once everything is built; Show() switches it on.
  root->SetActive(false);
  return dialog;
}

void RatingDialog::BuildStars(Scene& scene, SceneObject& card, const RatingDialogDef& def) {
  Ref<RatingDialog> self = this;
  for (int i = 0; i < kStars; ++i) {
    const int stars = i + 1;
    // Centres the row on the card: with five stars at a pitch of 170, x runs -340, -170, 0, 170,
    // 340, leaving 20 units between neighbours.
    const float x = (static_cast<float>(i) - (kStars - 1) * 0.5f) * kStarPitch;
    Button* star = UiFactory::CreateButton(scene, card, L::Centered("Star", {0.5f, 0.5f}, {x, 0}, {kStarSize, kStarSize}),
                                           def.starOff, {});
    Image* image = star->Owner().GetComponent<Image>();
    image->SetSprite(def.starSprite);
    // Without a picture, a radius of half the side turns the square into a circle; a picture keeps
    // square corners so that none of it is cut off.
    image->cornerRadius = def.starSprite != nullptr ? 0.0f : kStarSize * 0.5f;
    // The pressed tint would grey a lit star; lighting the row is the feedback instead.
    star->pressedColor = ColorRGBA::White();
    star->onPointerDown = [self, stars] {
      if (self) self->Light(stars);
    };
    // Clears the row on release, wherever that happens. The click passes its own captured number
    // and not lit_, so clearing the row cannot change the rating.
    star->onPointerUp = [self] {
      if (self) self->Light(0);
    };
    star->onClick = [self, stars] {
      if (self && self->onRate) self->onRate(stars);
    };
    stars_[i] = star;
    starImages_[i] = image;
  }
}

void RatingDialog::Show() {
  // Starts each showing with an unlit row, whatever the last one left.
  Light(0);
  Owner().SetActive(true);
}

void RatingDialog::Hide() { Owner().SetActive(false); }

bool RatingDialog::Showing() const { return Owner().ActiveInHierarchy(); }

// Counts from 1, as onRate does; a number outside 1 to kStars gives nullptr.
Button* RatingDialog::Star(int stars) const {
  return stars >= 1 && stars <= kStars ? stars_[stars - 1].Get() : nullptr;
}

// Recolours the whole row each time, so a lower number also switches off the stars after it. Zero
// switches off all.
void RatingDialog::Light(int stars) {
  lit_ = stars;
  for (int i = 0; i < kStars; ++i) {
    if (Image* image = starImages_[i].Get()) image->SetColor(i < stars ? starOn_ : starOff_);
  }
}

}  // namespace rs
