/*
 * Sets up one level instance. InitLevel stores the manager, registers the track pieces and
 * measures the track's floor, then passes the drop point, environment, camera rotation and
 * lighting on to the manager, the rig and the render settings. The scan fills trackPartList, which
 * the recolouring overrides walk later, so those have pieces to act on only after InitLevel.
 */
#include "level/LevelController.h"

#include "game/GameManager.h"
#include "level/EnvironmentLighting.h"
#include "level/TrackBounds.h"
#include "level/TrackPartController.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "player/CameraRigController.h"

namespace rs {

namespace {
constexpr const char* kMultiControlContainerTag = "MultiControlContainer";
}  // namespace

// Runtime state (gameManager, trackPartList, the floor height) is left out because InitLevel sets
// it.
void LevelController::Describe(Fields<LevelController>& f) {
  using L = LevelController;
  f.Add("ballDropPosition", &L::ballDropPosition)
      .Add("cameraRotation", &L::cameraRotation)
      .Add("trackParts", &L::trackParts)
      .Add("trackColorSchemeId", &L::trackColorSchemeId).Range(0)
      .Add("environmentId", &L::environmentId).Range(0)
      .Add("enableWater", &L::enableWater)
      .Add("isBonusLevel", &L::isBonusLevel)
      .Add("bonusLevelSprite", &L::bonusLevelSprite)
      .Add("OverrideGlobalStartingVelocity", &L::OverrideGlobalStartingVelocity)
      .Add("OverrideGlobalMinimumVelocity", &L::OverrideGlobalMinimumVelocity)
      .Add("MaximumVelocity", &L::MaximumVelocity)
      .Add("startingPlayerStackItemType", &L::startingPlayerStackItemType)
      .Add("environmentLightingScheme", &L::environmentLightingScheme);
}

// With a null manager the pieces are still registered and the floor measured, but nothing is
// placed or lit. Call it once per instance: the scan appends to trackPartList without clearing it.
void LevelController::InitLevel(GameManager* manager) {
  gameManager = manager;
  ScanTrackParts();
  // Taken once here: the track is in place and nothing has moved yet.
  hasTrackFloor = trackParts && TrackBounds::LowestSolidY(*trackParts, lowestTrackY);
  if (manager == nullptr) return;
  if (ballDropPosition) {
    manager->InitPlayerStartPosition(ballDropPosition->Position(), ballDropPosition->Rotation());
  } else {
    log::error("{}: LevelController.ballDropPosition is not set; the ball stays where it is", Owner().Path());
  }
  // A normal level ignores its own environmentId and passes 0; only a bonus level chooses by id.
  if (isBonusLevel) {
    manager->SetEnvironment(false, environmentId);
  } else {
    manager->SetEnvironment(true, 0);
  }
  if (cameraRotation) {
    SceneObject* rig = GetScene()->Find("CameraRig");
    auto* rigController = rig != nullptr ? rig->GetComponent<CameraRigController>() : nullptr;
    if (rigController != nullptr) rigController->SetCameraRotation(cameraRotation.Get());
  }
  // A cycle member gets its set from the level load, after the cycle has had its say.
  if (environmentLightingScheme == AmbientLightingSchemeName::GradientCycleMember) return;
  // There is no early exit, so if two sets share the name the later one wins. Without a match the
  // current lighting stays.
  for (const EnvironmentLightingScheme& scheme : manager->environmentLightingSchemes) {
    if (scheme.schemeName == environmentLightingScheme) ApplyEnvironmentLightingScheme(scheme, *GetScene());
  }
}

// Looks at direct children first and goes one level deeper only for a tagged container. A child
// with its own TrackPartController counts as a piece even if tagged, and its children are not
// scanned. Other untagged children are skipped without a report.
void LevelController::ScanTrackParts() {
  if (!trackParts) {
    log::error("{}: LevelController.trackParts is not set; the level has no track parts", Owner().Path());
    return;
  }
  SceneObject& parts = *trackParts;
  for (size_t i = 0; i < parts.ChildCount(); ++i) {
    SceneObject& child = *parts.Child(i);
    if (auto* part = child.GetComponent<TrackPartController>()) {
      RegisterTrackPart(*part);
      continue;
    }
    if (!child.CompareTag(kMultiControlContainerTag)) continue;
    for (size_t j = 0; j < child.ChildCount(); ++j) {
      if (auto* part = child.Child(j)->GetComponent<TrackPartController>()) {
        RegisterTrackPart(*part);
      } else {
        log::error("{}: every child of a MultiControlContainer needs a TrackPartController", child.Child(j)->Path());
      }
    }
  }
}

// The back pointer is set before SetTrackColorScheme runs, so the piece can already reach its
// level while it picks its colours.
void LevelController::RegisterTrackPart(TrackPartController& part) {
  part.level = this;
  part.SetTrackColorScheme();
  trackPartList.emplace_back(&part);
}

}  // namespace rs
