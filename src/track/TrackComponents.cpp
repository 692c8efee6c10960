/*
 * Enters the track's component types in the type registry through one function. Each type is named
 * as a template argument, which is why the header of every registered component is included above.
 * The function creates no components and keeps no state of its own; it has to run before anything
 * looks one of these types up in the registry.
 */
#include "track/TrackComponents.h"

#include "platform/scene/TypeInfo.h"
#include "track/CameraChangeController.h"
#include "track/CoinController.h"
#include "track/CoinGridGenerator.h"
#include "track/DirectionCorrectionController.h"
#include "track/DirectionCorrectionFlipper.h"
#include "track/DoNotFollowYController.h"
#include "track/ElevatorController.h"
#include "track/EndPlatformController.h"
#include "track/HideMeshRendererOnStart.h"
#include "track/PropPositionController.h"
#include "track/RockingShipController.h"
#include "track/RotatorController.h"
#include "track/JumpReceiverController.h"
#include "track/JumpSpotController.h"
#include "track/JumperController.h"
#include "track/LavaController.h"
#include "track/MinimumVelocityController.h"
#include "track/MovableItemController.h"
#include "track/MovableItemSelector.h"
#include "track/PositionCorrectionController.h"
#include "track/SliderWidthChangeController.h"
#include "track/SpeedBoostController.h"
#include "track/TrackCoinGeneratorController.h"
#include "track/TrackGapCapturerController.h"
#include "track/TrampolineController.h"
#include "track/YAxisLockController.h"

namespace rs {

// The list is explicit: a new track component needs both its include and a line here, since being
// compiled in does not make this function register it.
void RegisterTrackComponents() {
  TypeRegistry::Register<EndPlatformController>();
  // Its mastMotion entries have no line of their own: they are plain records with their own
  // Describe, not components.
  TypeRegistry::Register<RockingShipController>();
  TypeRegistry::Register<RotatorController>();
  // PropPosition is left out for the same reason; it is only the element type of this component's
  // list.
  TypeRegistry::Register<PropPositionController>();
  TypeRegistry::Register<HideMeshRendererOnStart>();
  TypeRegistry::Register<ElevatorController>();
  // Works with a TrackPartController on the same object, a type this function does not register.
  TypeRegistry::Register<TrackCoinGeneratorController>();
  TypeRegistry::Register<CoinController>();
  TypeRegistry::Register<CoinGridGenerator>();
  TypeRegistry::Register<MovableItemController>();
  TypeRegistry::Register<MovableItemSelector>();
  TypeRegistry::Register<CameraChangeController>();
  TypeRegistry::Register<DirectionCorrectionController>();
  TypeRegistry::Register<DirectionCorrectionFlipper>();
  TypeRegistry::Register<DoNotFollowYController>();
  TypeRegistry::Register<JumpReceiverController>();
  TypeRegistry::Register<JumpSpotController>();
  TypeRegistry::Register<JumperController>();
  TypeRegistry::Register<LavaController>();
  TypeRegistry::Register<MinimumVelocityController>();
  TypeRegistry::Register<PositionCorrectionController>();
  TypeRegistry::Register<SliderWidthChangeController>();
  TypeRegistry::Register<SpeedBoostController>();
  TypeRegistry::Register<TrackGapCapturerController>();
  TypeRegistry::Register<TrampolineController>();
  TypeRegistry::Register<YAxisLockController>();
}

}  // namespace rs
