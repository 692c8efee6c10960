/*
 * Puts the player's component types into the shared TypeRegistry with one call, which has to run
 * before a scene that names these types is loaded.
 */
#include "player/PlayerComponents.h"

#include "platform/scene/TypeInfo.h"
#include "player/CameraRigController.h"
#include "player/CurveBoundaryTriggerController.h"
#include "player/CurveSmootherController.h"
#include "player/PlayerBallController.h"
#include "player/PlayerController.h"
#include "player/PlayerStackController.h"
#include "player/StackItemController.h"
#include "player/StackItemMeshController.h"
#include "player/StackPickupItemController.h"
#include "player/StackStepDownController.h"

namespace rs {

// A new player component needs its header included above and its own Register line here; without
// that line, this call does not make it loadable by name.
void RegisterPlayerComponents() {
  TypeRegistry::Register<PlayerController>();
  TypeRegistry::Register<PlayerBallController>();
  TypeRegistry::Register<PlayerStackController>();
  TypeRegistry::Register<StackItemController>();
  TypeRegistry::Register<StackItemMeshController>();
  TypeRegistry::Register<CameraRigController>();
  TypeRegistry::Register<StackPickupItemController>();
  TypeRegistry::Register<StackStepDownController>();
  TypeRegistry::Register<CurveSmootherController>();
  TypeRegistry::Register<CurveBoundaryTriggerController>();
}

}  // namespace rs
