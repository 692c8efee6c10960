/*
 * Finds library meshes by spec, and rebuilds a mesh's box from empty, so that moved or removed
 * vertices no longer stretch it.
 */
#include "platform/render/Mesh.h"

#include "platform/render/RenderAssets.h"

namespace rs {

bool Mesh::Resolve(const std::string& spec, const Mesh*& out, std::string& error) {
  out = RenderAssets::FindMesh(spec, error);
  return out != nullptr;
}

void Mesh::RecalculateBounds() {
  bounds_ = Bounds{};
  for (const MeshVertex& v : vertices) bounds_.Encapsulate(v.position);
  ++version_;
}

}  // namespace rs
