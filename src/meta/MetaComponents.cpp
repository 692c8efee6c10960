/*
 * Enters six component types in the type registry; this has to happen before scene data naming
 * them is loaded, and a new component type needs its own line here.
 */
#include "meta/MetaComponents.h"

#include "meta/AlertJumperController.h"
#include "meta/ButtonPulseController.h"
#include "meta/SlideImageController.h"
#include "meta/SkinController.h"
#include "meta/SkinSelectButtonController.h"
#include "meta/SpinnerPanelController.h"

namespace rs {

void RegisterMetaComponents() {
  TypeRegistry::Register<SpinnerPanelController>();
  TypeRegistry::Register<ButtonPulseController>();
  TypeRegistry::Register<AlertJumperController>();
  TypeRegistry::Register<SlideImageController>();
  TypeRegistry::Register<SkinController>();
  TypeRegistry::Register<SkinSelectButtonController>();
}

}  // namespace rs
