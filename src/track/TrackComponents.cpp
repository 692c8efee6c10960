#include "track/TrackComponents.h"

#include "track/CoinController.h"
#include "track/CoinGridGenerator.h"
#include "track/EndPlatformController.h"
#include "track/TrackCoinGeneratorController.h"
#include "track/MovableItemController.h"
#include "track/MovableItemSelector.h"

namespace rs {

void RegisterTrackComponents() {
  TypeRegistry::Register<EndPlatformController>();
  TypeRegistry::Register<TrackCoinGeneratorController>();
  TypeRegistry::Register<CoinController>();
  TypeRegistry::Register<CoinGridGenerator>();
  TypeRegistry::Register<MovableItemController>();
  TypeRegistry::Register<MovableItemSelector>();
}

}  // namespace rs
