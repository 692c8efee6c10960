#include "platform/ui/RatingDialog.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFactory.h"

namespace rs {

namespace {

constexpr float kStarSize = 150.0f;
constexpr float kStarPitch = 170.0f;

UiElementDef Centered(const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  UiElementDef def;
  def.name = name;
  def.anchorMin = anchor;
  def.anchorMax = anchor;
  def.anchoredPosition = position;
  def.size = size;
  return def;
}

}  // namespace

RatingDialog* RatingDialog::Create(Scene& scene, const RatingDialogDef& def) {
  SceneObject* root = UiFactory::CreateCanvas(scene, "RatingDialog", def.sortOrder);
  auto* dialog = root->AddComponent<RatingDialog>();
  dialog->starOn_ = def.starOn;
  dialog->starOff_ = def.starOff;

  // A do-nothing button under the card: a press beside the dialog stays off the game.
  SceneObject* backdrop = UiFactory::CreateStretched(scene, *root, "Backdrop");
  UiFactory::AddImage(*backdrop, def.backdrop, 0);
  auto* blocker = backdrop->AddComponent<Button>();
  blocker->interactable = false;
  blocker->clickSound = false;

  SceneObject* card = UiFactory::CreateElement(scene, *root, Centered("Card", {0.5f, 0.5f}, {0, 0}, {1000, 760}));
  UiFactory::AddImage(*card, def.card, 60);
  UiFactory::CreateLabel(scene, *card, Centered("Title", {0.5f, 1.0f}, {0, -120}, {920, 110}), {def.title, 84, def.ink});
  UiFactory::CreateLabel(scene, *card, Centered("Prompt", {0.5f, 1.0f}, {0, -225}, {920, 70}),
                         {def.prompt, 50, ColorRGBA{def.ink.r, def.ink.g, def.ink.b, 0.7f}});
  dialog->BuildStars(scene, *card, def);

  Ref<RatingDialog> self = dialog;
  Button* notNow = UiFactory::CreateButton(scene, *card, Centered("NotNowButton", {0.5f, 0.0f}, {0, 120}, {480, 120}),
                                           ColorRGBA{0.92f, 0.93f, 0.96f, 1.0f}, {"Not now", 58, def.ink});
  notNow->onClick = [self] {
    if (self && self->onNotNow) self->onNotNow();
  };
  dialog->notNow_ = notNow;
  root->SetActive(false);
  return dialog;
}

void RatingDialog::BuildStars(Scene& scene, SceneObject& card, const RatingDialogDef& def) {
  Ref<RatingDialog> self = this;
  for (int i = 0; i < kStars; ++i) {
    const int stars = i + 1;
    const float x = (static_cast<float>(i) - (kStars - 1) * 0.5f) * kStarPitch;
    Button* star = UiFactory::CreateButton(scene, card, Centered("Star", {0.5f, 0.5f}, {x, 10}, {kStarSize, kStarSize}),
                                           def.starOff, {});
    Image* image = star->Owner().GetComponent<Image>();
    image->SetSprite(def.starSprite);
    image->cornerRadius = def.starSprite != nullptr ? 0.0f : kStarSize * 0.5f;
    // The pressed tint would grey a lit star; lighting the row is the feedback instead.
    star->pressedColor = ColorRGBA::White();
    star->onPointerDown = [self, stars] {
      if (self) self->Light(stars);
    };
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
  Light(0);
  Owner().SetActive(true);
}

void RatingDialog::Hide() { Owner().SetActive(false); }

bool RatingDialog::Showing() const { return Owner().ActiveInHierarchy(); }

Button* RatingDialog::Star(int stars) const {
  return stars >= 1 && stars <= kStars ? stars_[stars - 1].Get() : nullptr;
}

void RatingDialog::Light(int stars) {
  lit_ = stars;
  for (int i = 0; i < kStars; ++i) {
    if (Image* image = starImages_[i].Get()) image->SetColor(i < stars ? starOn_ : starOff_);
  }
}

}  // namespace rs
