#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace rs {

/// A rotor that turns about its own up axis at a constant rate and shows one of several
/// alternative configurations.
class RotatorController : public Component {
  RS_COMPONENT(RotatorController)

 public:
  static void Describe(Fields<RotatorController>& f);

  /// Degrees per second of scaled time.
  float rotationSpeed = 10.0f;
  Ref<SceneObject> rotator;
  /// The configuration shown; one outside the list hides them all.
  int useConfigID = 0;
  std::vector<Ref<SceneObject>> configs;

  void OnBeforeFirstFrame() override;
  void OnUpdate() override;
};

}  // namespace rs
