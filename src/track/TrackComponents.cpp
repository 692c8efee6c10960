#include "track/TrackComponents.h"

#include "track/CoinController.h"
#include "track/CoinGridGenerator.h"
#include "track/EndPlatformController.h"
#include "track/TrackCoinGeneratorController.h"

namespace rs {

void RegisterTrackComponents() {
  TypeRegistry::Register<EndPlatformController>();
  TypeRegistry::Register<TrackCoinGeneratorController>();
  TypeRegistry::Register<CoinController>();
  TypeRegistry::Register<CoinGridGenerator>();
}

}  // namespace rs
