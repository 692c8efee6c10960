/*
 * Puts materials or colours on three lists of renderers and runs an emission pulse over the same
 * lists. Schemes and pulse colours are read through level from its GameManager, so level has to be
 * set first; the calls that need it return early otherwise. The pulse has no timer: each half
 * cycle starts one tween per renderer, and the completion of a single one of them starts the
 * opposite half. Stopping puts tweens without a completion callback in place of these, which
 * breaks the chain.
 */
#include "level/TrackPartController.h"

#include "game/GameManager.h"
#include "game/TrackColorScheme.h"
#include "level/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace rs {

namespace {

constexpr const char* kEmissionColor = "_EmissionColor";
constexpr const char* kBaseColor = "_BaseColor";

}  // namespace

void TrackPartController::Describe(Fields<TrackPartController>& f) {
  using T = TrackPartController;
  // level is not listed because it is assigned at run time, by InitPart or by the level itself.
  f.Add("mainPlatformMeshes", &T::mainPlatformMeshes)
      .Add("railMeshes", &T::railMeshes)
      .Add("specialMeshes", &T::specialMeshes)
      .Add("archCenterPoint", &T::archCenterPoint)
      .Add("startingPoint", &T::startingPoint)
      .Add("endingpoint", &T::endingpoint)
      .Add("disableHideRailMaterial", &T::disableHideRailMaterial)
      .Add("colorPulseCycleDuration", &T::colorPulseCycleDuration)
      .Add("colorPulseStopDuration", &T::colorPulseStopDuration);
}

GameManager* TrackPartController::Manager() const {
  GameManager* manager = level ? level->gameManager.Get() : nullptr;
  if (manager == nullptr) {
    log::warn("{}: a track part takes its colours only once it knows its level", Owner().Path());
  }
  return manager;
}

void TrackPartController::InitPart(LevelController* owningLevel) {
  level = owningLevel;
  SetTrackColorScheme();
}

void TrackPartController::SetTrackColorScheme() {
  GameManager* manager = Manager();
  if (manager == nullptr) return;
  // Reading level without a test is fine here: Manager() returns non-null only when level is set.
  const int id = level->trackColorSchemeId;
  // Valid ids run from 0 to size - 1: with 5 schemes, 4 is applied, while 5 and -1 are logged and
  // the piece keeps its current look.
  if (id < 0 || static_cast<size_t>(id) >= manager->trackColorSchemes.size()) {
    log::error("{}: trackColorSchemeId {} names none of the {} track colour schemes", level->Owner().Path(), id,
               manager->trackColorSchemes.size());
    return;
  }
  ApplyTrackColorScheme(manager->trackColorSchemes[static_cast<size_t>(id)]);
}

void TrackPartController::OverrideTrackColorScheme(int colorSchemeID, bool useCycledColorSchemes) {
  GameManager* manager = Manager();
  if (manager == nullptr) return;
  // The flag picks the list that is indexed, so the same colorSchemeID can name a different scheme
  // in each.
  const std::vector<TrackColorScheme>& schemes =
      useCycledColorSchemes ? manager->cycledTrackColorSchemes : manager->trackColorSchemes;
  if (colorSchemeID < 0 || static_cast<size_t>(colorSchemeID) >= schemes.size()) {
    log::error("{}: track colour scheme {} does not exist ({} {})", Owner().Path(), colorSchemeID, schemes.size(),
               useCycledColorSchemes ? "cycled schemes" : "schemes");
    return;
  }
  ApplyTrackColorScheme(schemes[static_cast<size_t>(colorSchemeID)]);
}

void TrackPartController::ApplyGroupMaterial(const std::vector<Ref<MeshRenderer>>& group, const Material* shared,
                                             bool hide) {
  for (const Ref<MeshRenderer>& ref : group) {
    MeshRenderer* renderer = ref.Get();
    if (renderer == nullptr) continue;
    renderer->SetSharedMaterial(shared);
    // Hiding is one-way: a later call with hide false changes the material but does not switch the
    // renderer back on.
    if (hide) renderer->SetEnabled(false);
  }
}

void TrackPartController::ApplyTrackColorScheme(const TrackColorScheme& scheme) {
  ApplyGroupMaterial(mainPlatformMeshes, scheme.trackMaterial.get(), false);
  // With the default disableHideRailMaterial of false, hide is true and the rails are switched
  // off; the other two groups are never hidden here.
  ApplyGroupMaterial(railMeshes, scheme.railMaterial.get(), !disableHideRailMaterial);
  ApplyGroupMaterial(specialMeshes, scheme.specialMaterial.get(), false);
}

void TrackPartController::ApplyGroupColor(const std::vector<Ref<MeshRenderer>>& group, const ColorRGBA& color,
                                          bool hide) {
  for (const Ref<MeshRenderer>& ref : group) {
    MeshRenderer* renderer = ref.Get();
    if (renderer == nullptr) continue;
    renderer->SetColor(kBaseColor, color);
    if (hide) renderer->SetEnabled(false);
  }
}

void TrackPartController::OverrideTrackColors(const ColorRGBA& trackColor, const ColorRGBA& barrierColor,
                                              const ColorRGBA& barrierDetailColor) {
  ApplyGroupColor(mainPlatformMeshes, trackColor, false);
  ApplyGroupColor(railMeshes, barrierColor, !disableHideRailMaterial);
  ApplyGroupColor(specialMeshes, barrierDetailColor, false);
}

// ---- activation pulse ----

TweenHandle TrackPartController::StartEmissionTween(MeshRenderer& renderer, const ColorRGBA& from,
                                                    const ColorRGBA& to, float duration) {
  Material& material = renderer.GetMaterial();
  // The kill comes first, or an earlier tween would go on writing the emission of this material
  // alongside the new one. It also removes a pending half cycle carried by that tween.
  Tween::KillTarget(material);
  material.SetColor(kEmissionColor, from);
  // The tween gets a getter and no start value, so the colour set just above is what it starts
  // from.
  return Tween::Color(
             material, [&material] { return material.GetColor(kEmissionColor); },
             [&material](const ColorRGBA& c) { material.SetColor(kEmissionColor, c); }, to, duration)
      .SetEase(Ease::InOutQuad);
}

size_t TrackPartController::LastPlatformIndex() const {
  // Counting down with i one above the index keeps the unsigned value from wrapping below zero.
  // For three entries with the last empty, i = 3 tests entry 2, then i = 2 finds entry 1 and
  // returns it.
  for (size_t i = mainPlatformMeshes.size(); i > 0; --i) {
    if (mainPlatformMeshes[i - 1]) return i - 1;
  }
  return mainPlatformMeshes.size();
}

void TrackPartController::PulseHalfCycle(const ColorRGBA& from, const ColorRGBA& to, HalfCycle next) {
  // One tween alone carries the callback; if each of three surface renderers had it, every half
  // would start the next one three times. With no surface renderer set, carrier equals the list
  // size, no index matches and the pulse ends after this half.
  const size_t carrier = LastPlatformIndex();
  for (size_t i = 0; i < mainPlatformMeshes.size(); ++i) {
    MeshRenderer* renderer = mainPlatformMeshes[i].Get();
    if (renderer == nullptr) continue;
    TweenHandle tween = StartEmissionTween(*renderer, from, to, colorPulseCycleDuration);
    if (i == carrier) {
      // The pulse goes on only while this piece exists: the renderer's material may outlive it.
      tween.OnComplete([self = Ref<TrackPartController>(this), next] {
        if (TrackPartController* part = self.Get()) (part->*next)();
      });
    }
  }
  // Rails and details have the same duration as the surface but no callback, so they follow the
  // carrier's rhythm.
  for (const auto* group : {&railMeshes, &specialMeshes}) {
    for (const Ref<MeshRenderer>& ref : *group) {
      if (MeshRenderer* renderer = ref.Get()) StartEmissionTween(*renderer, from, to, colorPulseCycleDuration);
    }
  }
}

// The colours are read again at each half, so a change in the GameManager shows from the next half
// on. The bright end of this half is the start of the down half, so the handover has no jump.
void TrackPartController::CycleEmissionColorUp() {
  GameManager* manager = Manager();
  if (manager == nullptr) return;
  PulseHalfCycle(manager->activatedControlEmissionDimColor, manager->activatedControlEmissionBrightColor,
                 &TrackPartController::CycleEmissionColorDown);
}

void TrackPartController::CycleEmissionColorDown() {
  GameManager* manager = Manager();
  if (manager == nullptr) return;
  PulseHalfCycle(manager->activatedControlEmissionBrightColor, manager->activatedControlEmissionDimColor,
                 &TrackPartController::CycleEmissionColorUp);
}

void TrackPartController::StartActivatedColorPulseCycle() { CycleEmissionColorUp(); }

void TrackPartController::PrepareActivationPulse() {
  for (const auto* group : {&mainPlatformMeshes, &railMeshes, &specialMeshes}) {
    for (const Ref<MeshRenderer>& ref : *group) {
      // The returned material is dropped; the call is made for its side effect of creating the
      // instance.
      if (MeshRenderer* renderer = ref.Get()) renderer->GetMaterial();
    }
  }
}

void TrackPartController::StopActivatedColorPulseCycle() {
  GameManager* manager = Manager();
  if (manager == nullptr) return;
  const ColorRGBA lock = manager->activatedControlEmissionFinalLockColor;
  for (const auto* group : {&mainPlatformMeshes, &railMeshes, &specialMeshes}) {
    for (const Ref<MeshRenderer>& ref : *group) {
      // The handle is ignored and nothing is chained to it, so the emission rests at black after
      // the fade.
      if (MeshRenderer* renderer = ref.Get()) StartEmissionTween(*renderer, lock, ColorRGBA::Black(), colorPulseStopDuration);
    }
  }
}

}  // namespace rs
