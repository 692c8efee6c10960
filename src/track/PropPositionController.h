#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

/// One candidate spot for a prop, in its parent's space.
struct PropPosition {
  static constexpr const char* kRecordName = "PropPosition";
  static void Describe(Fields<PropPosition>& f);

  Vec3 position{0.0f, 0.0f, 0.0f};
  /// Euler angles, degrees.
  Vec3 rotation{0.0f, 0.0f, 0.0f};
};

/// Places a prop at one of several candidate spots before the first frame: a random one, or the
/// one the designer picked.
class PropPositionController : public Component {
  RS_COMPONENT(PropPositionController)

 public:
  static void Describe(Fields<PropPositionController>& f);

  Ref<SceneObject> prop;
  bool selectRandom = false;
  int selectedIndex = 0;
  std::vector<PropPosition> propPositions;

  void OnBeforeFirstFrame() override;
};

}  // namespace rs
