#pragma once
#include "game/EnvironmentLightingScheme.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Sprite.h"
#include "player/StackItemMeshType.h"

#include <vector>

namespace rs {

class GameManager;
class InGameAdBillboardController;
class TrackPartController;

/// The root of every level template: the track, the ball's drop point, an optional camera
/// orientation and the level's tuning (colours, environment, lighting, water, starting item,
/// velocity limits). The GameManager instantiates it and calls InitLevel once per load.
class LevelController : public Component {
  RS_COMPONENT(LevelController)

 public:
  static void Describe(Fields<LevelController>& f);

  Ref<GameManager> gameManager;
  /// Where the ball and the camera rig start; its forward axis is the launch direction.
  Ref<SceneObject> ballDropPosition;
  /// Handed to the camera rig when set.
  Ref<SceneObject> cameraRotation;
  /// Parent of the track pieces.
  Ref<SceneObject> trackParts;
  /// Index into GameManager::trackColorSchemes of the materials every piece takes first.
  int trackColorSchemeId = 0;
  /// Environment shown on a bonus level (normal levels follow the loop index).
  int environmentId = 0;
  bool enableWater = false;
  bool isBonusLevel = false;
  AssetRef<Sprite> bonusLevelSprite;
  /// Each of the three applies only when above 0, and only during the first pass through the
  /// levels. World units per second.
  float OverrideGlobalStartingVelocity = 0.0f;
  float OverrideGlobalMinimumVelocity = 0.0f;
  float MaximumVelocity = 0.0f;
  StackItemMeshType startingPlayerStackItemType = StackItemMeshType::BallBlue;
  AmbientLightingSchemeName environmentLightingScheme = AmbientLightingSchemeName::Default;
  /// The level's track pieces, in scan order (filled by InitLevel).
  std::vector<Ref<TrackPartController>> trackPartList;
  /// The lowest world y of the track's solid colliders, measured at InitLevel; the fall rule
  /// ends a run that sinks a margin below it. Meaningful while `hasTrackFloor`.
  float lowestTrackY = 0.0f;
  bool hasTrackFloor = false;
  /// The level's billboards; nothing fills it yet.
  std::vector<Ref<InGameAdBillboardController>> inGameAdBillboards;

  /// Registers the track pieces, places the ball and the camera rig, shows the environment and
  /// applies the level's own lighting set.
  void InitLevel(GameManager* manager);
  /// Applies gradient cycle member `lightingSchemeID` (isGradientCycleMember) or that entry of
  /// all lighting sets. An index outside the list is reported and changes nothing.
  void OverrideLightingScheme(int lightingSchemeID, bool isGradientCycleMember);
  /// Recolours every registered piece (see TrackPartController::OverrideTrackColorScheme).
  void OverrideTrackColorScheme(int colorSchemeID, bool useCycledSchemes);
  /// Gives every registered piece these base colours (see TrackPartController::OverrideTrackColors).
  void OverrideTrackColors(const ColorRGBA& trackColor, const ColorRGBA& barrierColor,
                           const ColorRGBA& barrierDetailColor);
  /// Shows only environment `overrideEnvironmentID`; the water shows with environment 1 only.
  void OverrideEnvironment(int overrideEnvironmentID);

 private:
  void RegisterTrackPart(TrackPartController& part);
  void ScanTrackParts();
};

}  // namespace rs
