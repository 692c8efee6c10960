#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/SdkEvent.h"

#include <vector>

namespace rs {

class LevelController;

/// A billboard in the level on which an in-game advertising service may place an ad. Its own
/// meshes (frame, posts) show only while an ad is on it. The billboard offers itself to the
/// service under its object's name while active; with no service installed nothing happens and
/// the meshes keep the state the template gives them.
class InGameAdBillboardController : public Component {
  RS_COMPONENT(InGameAdBillboardController)

 public:
  static void Describe(Fields<InGameAdBillboardController>& f);

  std::vector<Ref<SceneObject>> billboardMeshes;

  void InitBillboard(LevelController* level);
  /// The service's notice that its ad is on the billboard.
  void OnAdShown();
  /// The service's notice that its ad has gone.
  void OnAdHidden();

  void OnEnable() override;
  void OnDisable() override;

 private:
  LevelController* level_ = nullptr;
  SubscriptionId attachment_ = 0;
  bool attached_ = false;

  void ShowMeshes(bool show);
};

}  // namespace rs
