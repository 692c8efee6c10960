#include "meta/MetaComponents.h"

#include "meta/SpinnerPanelController.h"

namespace rs {

void RegisterMetaComponents() { TypeRegistry::Register<SpinnerPanelController>(); }

}  // namespace rs
