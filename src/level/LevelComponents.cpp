#include "level/LevelComponents.h"

#include "level/LevelController.h"
#include "level/TrackPartController.h"

namespace rs {

void RegisterLevelComponents() {
  TypeRegistry::Register<LevelController>();
  TypeRegistry::Register<TrackPartController>();
}

}  // namespace rs
