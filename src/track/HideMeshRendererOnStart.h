#pragma once
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rs {

/// Hides authoring meshes (volume outlines and the like) when play starts. Only the renderers go
/// off: the objects stay active, so their colliders keep working.
class HideMeshRendererOnStart : public Component {
  RS_COMPONENT(HideMeshRendererOnStart)

 public:
  static void Describe(Fields<HideMeshRendererOnStart>& f);

  std::vector<Ref<MeshRenderer>> meshes;

  void OnBeforeFirstFrame() override;
};

}  // namespace rs
