#pragma once
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "player/StackItemMeshType.h"

namespace rs {

/// One stack item (on the root of every item template): its kind, the material of the burst
/// shown when it is cashed in at the level end, the pool's hand-out mark and its points.
class StackItemMeshController : public Component {
  RS_COMPONENT(StackItemMeshController)

 public:
  static void Describe(Fields<StackItemMeshController>& f);

  StackItemMeshType Type = StackItemMeshType::BallBlue;
  AssetRef<Material> DestructMaterial;
  /// Set by the item pool once the item has been handed out.
  bool instantiated = false;
  /// Points scored when picked up, and when knocked off with points.
  int pointValue = 1;
};

}  // namespace rs
