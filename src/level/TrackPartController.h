#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenHandle.h"

#include <vector>

namespace rs {

class GameManager;
class LevelController;
class Material;
class MeshRenderer;
struct TrackColorScheme;

/// One piece of track: its renderers in three groups (the driving surface, the rails and the
/// special details), the materials of a track colour scheme on them, and the geometry points other
/// parts read (centre of a curve, entry and exit). While the piece is a tap-activated control
/// waiting for the player, its emission pulses between the GameManager's dim and bright colours;
/// stopping it flashes the lock colour and fades to black.
class TrackPartController : public Component {
  RS_COMPONENT(TrackPartController)

 public:
  static void Describe(Fields<TrackPartController>& f);

  /// The driving surface; every entry is set.
  std::vector<Ref<MeshRenderer>> mainPlatformMeshes;
  /// The rails; empty entries are passed over.
  std::vector<Ref<MeshRenderer>> railMeshes;
  /// Special details; every entry is set.
  std::vector<Ref<MeshRenderer>> specialMeshes;
  Ref<SceneObject> archCenterPoint;
  Ref<SceneObject> startingPoint;
  Ref<SceneObject> endingpoint;
  /// When false, giving a rail its material or colour also switches that rail off.
  bool disableHideRailMaterial = false;
  /// The level the piece belongs to (set by the level's initialisation or InitPart).
  Ref<LevelController> level;

  /// Takes `owningLevel` and wears its colour scheme.
  void InitPart(LevelController* owningLevel);
  /// Wears the scheme the level names by its trackColorSchemeId. Called by InitPart and by the
  /// level's initialisation; does nothing (with a warning) before the piece knows its level.
  void SetTrackColorScheme();
  /// Wears the cycled scheme `colorSchemeID` (useCycledColorSchemes) or the scheme of that index
  /// among all schemes. An index outside the list is reported and changes nothing.
  void OverrideTrackColorScheme(int colorSchemeID, bool useCycledColorSchemes);
  /// Gives the three groups the scheme's materials (rails hidden unless disableHideRailMaterial).
  /// Each renderer drops its own material instance and draws the shared material again.
  void ApplyTrackColorScheme(const TrackColorScheme& scheme);
  /// Sets "_BaseColor" of each renderer's own material instance: the surface takes `trackColor`,
  /// the rails `barrierColor` (hidden unless disableHideRailMaterial), the details
  /// `barrierDetailColor`.
  void OverrideTrackColors(const ColorRGBA& trackColor, const ColorRGBA& barrierColor,
                           const ColorRGBA& barrierDetailColor);

  /// Starts the endless emission pulse (dim to bright and back, each half colorPulseCycleDuration
  /// seconds of scaled time, ease InOutQuad). Starting it again restarts it.
  void StartActivatedColorPulseCycle();
  /// Ends the pulse: every renderer flashes the lock colour and fades to black over
  /// colorPulseStopDuration seconds of scaled time. Works on a piece that never pulsed too.
  void StopActivatedColorPulseCycle();
  /// Gives every renderer the pulse reaches its own material instance now (a copy of what it
  /// draws), so that activating the piece in play allocates nothing.
  void PrepareActivationPulse();

  /// Seconds of one half of the pulse.
  float ColorPulseCycleDuration() const { return colorPulseCycleDuration; }
  /// Seconds of the fade to black after a stop.
  float ColorPulseStopDuration() const { return colorPulseStopDuration; }

 private:
  using HalfCycle = void (TrackPartController::*)();

  /// The pulse colours' owner: the level's GameManager; nullptr (reported) before InitLevel.
  GameManager* Manager() const;
  void CycleEmissionColorUp();
  void CycleEmissionColorDown();
  /// One half of the pulse on every renderer, surface first, then rails, then details; the tween
  /// of the last surface renderer runs `next` when it ends.
  void PulseHalfCycle(const ColorRGBA& from, const ColorRGBA& to, HalfCycle next);
  /// Kills the tweens on the renderer's own material, sets its emission to `from` and tweens it
  /// to `to` over `duration` seconds (scaled, InOutQuad).
  static TweenHandle StartEmissionTween(MeshRenderer& renderer, const ColorRGBA& from, const ColorRGBA& to,
                                        float duration);
  /// Gives every set renderer of a group `shared`; `hide` switches each one off after.
  static void ApplyGroupMaterial(const std::vector<Ref<MeshRenderer>>& group, const Material* shared, bool hide);
  static void ApplyGroupColor(const std::vector<Ref<MeshRenderer>>& group, const ColorRGBA& color, bool hide);
  /// Index of the last set entry of mainPlatformMeshes (its size when none is set).
  size_t LastPlatformIndex() const;

  /// Seconds of one half of the activation pulse.
  float colorPulseCycleDuration = 0.35f;
  /// Seconds of the fade to black when the pulse stops.
  float colorPulseStopDuration = 1.0f;
};

}  // namespace rs
