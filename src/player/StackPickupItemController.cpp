/*
 * Runs the two states of a chest. Before the first frame the closed look is set; the first hit
 * swaps it for the open one and starts timed effects that finish on their own, ending with the
 * removal of the whole object. The flag `opened_` makes later hits do nothing. A plain pickup
 * skips the setup, but the hit method does not look at `isChest`, so that choice is the caller's.
 */
#include "player/StackPickupItemController.h"

#include "platform/render/Light.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace rs {

namespace {
constexpr float kLidDegrees = -105.0f;
constexpr float kLidSeconds = 1.0f;
constexpr float kLightIntensity = 3.0f;
constexpr float kLightSeconds = 0.25f;
constexpr float kCoinsDelay = 0.25f;
constexpr float kChestLifetime = 10.0f;

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void StackPickupItemController::Describe(Fields<StackPickupItemController>& f) {
  using C = StackPickupItemController;
  f.Add("stackItemType", &C::stackItemType)
      .Add("isChest", &C::isChest)
      .Add("chestContents", &C::chestContents)
      .Add("chestLid", &C::chestLid)
      .Add("flareParticles", &C::flareParticles)
      .Add("glowingOrb", &C::glowingOrb)
      .Add("Light", &C::Light)
      .Add("Coins", &C::Coins);
}

void StackPickupItemController::OnBeforeFirstFrame() {
  if (!isChest) return;
  SetShown(flareParticles, true);
  SetShown(glowingOrb, false);
  SetShown(Light, false);
  SetShown(Coins, false);
}

void StackPickupItemController::TriggerChestHit() {
  // The dispatch opens a chest once; a repeated call must not turn the lid a second time.
  if (opened_) return;
  opened_ = true;
  SetShown(glowingOrb, true);
  SetShown(Light, true);
  SetShown(flareParticles, false);
  if (SceneObject* lid = chestLid.Get()) {
    Tween::TurnAround(*lid, math::kRight, kLidDegrees, kLidSeconds).SetEase(Ease::OutElastic).SetUnscaled();
  }
  if (SceneObject* holder = Light.Get()) {
    // The type needs `rs::` because the member `Light` hides it inside this class.
    if (auto* light = holder->GetComponent<rs::Light>()) {
      light->intensity = 0.0f;
      // The callback holds a Ref and looks it up on each step, so a light that is gone by then is
      // skipped.
      Tween::Float(*light, 0.0f, kLightIntensity, kLightSeconds, [ref = Ref<rs::Light>(light)](float value) {
        if (rs::Light* l = ref.Get()) l->intensity = value;
      });
    }
  }
  // Unscaled like the lid, while the light's fade and the removal below keep the tween default.
  Tween::DelayedCall(*this, kCoinsDelay, [this] { SetShown(Coins, true); }).SetUnscaled();
  Tween::DelayedCall(*this, kChestLifetime, [this] { GetScene()->Destroy(&Owner()); });
}

}  // namespace rs
