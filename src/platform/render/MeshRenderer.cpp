/*
 * Picks what a renderer draws and keeps the static list of enabled renderers. DrawMaterial tries
 * the renderer's own instance, then SharedMaterial, then the default material. Part pairs the mesh
 * with the owner's matrix, and PartBounds builds on Part, so both agree on when nothing is drawn.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderAssets.h"
#include "platform/scene/SceneObject.h"

namespace rs {

namespace {
ActiveList<MeshRenderer>& Renderers() {
  static ActiveList<MeshRenderer> list;
  return list;
}
}  // namespace

// A material given through SetSharedMaterial is looked up through sharedSet_, which yields null
// once that material is destroyed. A pointer written straight into the field does not match
// sharedSet_ and is returned as it stands.
const Material* MeshRenderer::SharedMaterial() const {
  if (material.value != nullptr && sharedSet_.RawPointer() == material.value) {
    return static_cast<const Material*>(sharedSet_.GetObject());
  }
  return material.value;
}

void MeshRenderer::SetSharedMaterial(const Material* m) {
  material.value = m;
  sharedSet_.Reset(const_cast<Material*>(m));
  instance_.Reset();
}

Material& MeshRenderer::GetMaterial() {
  if (instance_.Get() == nullptr) {
    const Material* source = SharedMaterial();
    auto copy = std::make_unique<Material>(source != nullptr ? *source : RenderAssets::DefaultMaterial());
    copy->name += " (instance)";
    instance_.Reset(std::move(copy));
  }
  return *instance_.Get();
}

const Material& MeshRenderer::DrawMaterial() const {
  if (const Material* own = instance_.Get()) return *own;
  if (const Material* shared = SharedMaterial()) return *shared;
  return RenderAssets::DefaultMaterial();
}

bool MeshRenderer::Part(size_t index, const Mesh*& outMesh, Mat4& outMatrix) const {
  if (index != 0 || mesh.value == nullptr) return false;
  outMesh = mesh.value;
  outMatrix = Owner().LocalToWorldMatrix();
  return true;
}

Bounds MeshRenderer::PartBounds(size_t index) const {
  const Mesh* m = nullptr;
  Mat4 matrix{1.0f};
  if (!Part(index, m, matrix)) return Bounds{};
  return m->LocalBounds().Transformed(matrix);
}

const std::vector<MeshRenderer*>& MeshRenderer::ActiveRenderers() { return Renderers().Items(); }

void MeshRenderer::OnEnable() { Renderers().Add(this, slot_); }
void MeshRenderer::OnDisable() { Renderers().Remove(slot_); }
// Removing here too keeps a renderer destroyed while still enabled from staying in the list as a
// dangling pointer.
MeshRenderer::~MeshRenderer() { Renderers().Remove(slot_); }

}  // namespace rs
