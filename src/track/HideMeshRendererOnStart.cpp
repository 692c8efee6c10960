/*
 * Switches off each listed renderer once before the first frame, skipping list entries that
 * resolve to no renderer.
 */
#include "track/HideMeshRendererOnStart.h"

namespace rs {

void HideMeshRendererOnStart::Describe(Fields<HideMeshRendererOnStart>& f) {
  f.Add("meshes", &HideMeshRendererOnStart::meshes);
}

void HideMeshRendererOnStart::OnBeforeFirstFrame() {
  for (const Ref<MeshRenderer>& mesh : meshes) {
    if (MeshRenderer* renderer = mesh.Get()) renderer->SetEnabled(false);
  }
}

}  // namespace rs
