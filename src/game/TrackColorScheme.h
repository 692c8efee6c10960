#pragma once
#include "platform/render/Material.h"
#include "platform/scene/Reflection.h"

namespace rs {

/// One set of track materials: the driving surface, the rails and the special details. Members of
/// the progression cycle take turns on normal levels as the player advances.
struct TrackColorScheme {
  static constexpr const char* kRecordName = "TrackColorScheme";
  AssetRef<Material> trackMaterial;
  AssetRef<Material> railMaterial;
  AssetRef<Material> specialMaterial;
  bool includeInProgressionCycle = false;

  static void Describe(Fields<TrackColorScheme>& f);
};

}  // namespace rs
