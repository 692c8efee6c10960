/*
 * Groups the drawable pieces of the active mesh renderers into instanced batches for one view.
 * Both builds walk the renderers, cull each piece by its world box, ask BatchFor for a batch index
 * and append an entry holding that index. Finish then turns the entries into contiguous instance
 * ranges and puts the batches in drawing order. The indices in the entries hold only until that
 * sort, so a build has to run from clearing to Finish as one unit.
 */
#include "platform/render/RenderQueue.h"

#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace rs {

namespace {

// Compares what is set once per draw call; values that InstanceData carries, such as colour or
// smoothness, may differ within a batch. Wave values count only for water, so they never split
// batches of other shaders.
bool SameState(const Material& a, const Material& b) {
  if (a.shader != b.shader || a.blend != b.blend || a.texture.value != b.texture.value || a.doubleSided != b.doubleSided ||
      a.textureScale != b.textureScale) {
    return false;
  }
  return a.shader != ShaderKind::Water || (a.waveScale == b.waveScale && a.waveSpeed == b.waveSpeed);
}

InstanceData MakeInstance(const Mat4& model, const Material& m, bool receiveShadows) {
  InstanceData d;
  d.model = model;
  d.color = m.color.ToVec4();
  d.emission = m.emissionColor.ToVec4();
  d.shade = m.shadeColor.ToVec4();
  d.params = {m.smoothness, m.metallic, m.rim, receiveShadows ? 1.0f : 0.0f};
  return d;
}

}  // namespace

// Returns an index rather than a pointer, because a later push_back may move the batches. With
// shadowOnly the mesh alone decides, whatever the material.
uint32_t RenderQueue::BatchFor(const Mesh* mesh, const Material* material, bool shadowOnly) {
  const auto matches = [&](const DrawBatch& b) {
    return b.mesh == mesh && (shadowOnly || SameState(*b.material, *material));
  };
  // Renderers of one kind tend to come in runs (coins, track pieces): try the last batch first.
  if (lastBatch_ < batches_.size() && matches(batches_[lastBatch_])) return lastBatch_;
  for (uint32_t i = 0; i < batches_.size(); ++i) {
    if (matches(batches_[i])) return lastBatch_ = i;
  }
  DrawBatch b;
  b.mesh = mesh;
  b.material = material;
  // Far beyond scene distances, so the first std::min in Build takes the piece's own distance.
  // Shadow builds leave it untouched.
  b.depth = 1e30f;
  batches_.push_back(b);
  return lastBatch_ = static_cast<uint32_t>(batches_.size() - 1);
}

void RenderQueue::Build(const Frustum& view, const Vec3& cameraPosition) {
  batches_.clear();
  entries_.clear();
  culled_ = 0;
  for (const MeshRenderer* r : MeshRenderer::ActiveRenderers()) {
    const Material& material = r->DrawMaterial();
    for (size_t i = 0; i < r->PartCount(); ++i) {
      const Mesh* mesh = nullptr;
      Mat4 model{1.0f};
      if (!r->Part(i, mesh, model) || mesh->indices.empty()) continue;
      const Bounds box = mesh->LocalBounds().Transformed(model);
      if (!view.Intersects(box)) {
        ++culled_;
        continue;
      }
      const uint32_t batch = BatchFor(mesh, &material, false);
      batches_[batch].depth = std::min(batches_[batch].depth, glm::distance(box.Center(), cameraPosition));
      entries_.push_back({batch, MakeInstance(model, material, r->receiveShadows)});
    }
  }
  Finish();
}

void RenderQueue::BuildShadowCasters(const Frustum& lightVolume) {
  batches_.clear();
  entries_.clear();
  culled_ = 0;
  for (const MeshRenderer* r : MeshRenderer::ActiveRenderers()) {
    if (!r->castShadows) continue;
    const Material& material = r->DrawMaterial();
    if (material.blend != BlendMode::Opaque || material.shader == ShaderKind::Water || material.shader == ShaderKind::Particle) {
      continue;
    }
    for (size_t i = 0; i < r->PartCount(); ++i) {
      const Mesh* mesh = nullptr;
      Mat4 model{1.0f};
      if (!r->Part(i, mesh, model) || mesh->indices.empty()) continue;
      if (!lightVolume.Intersects(mesh->LocalBounds().Transformed(model))) {
        ++culled_;
        continue;
      }
      InstanceData d;
      d.model = model;
      entries_.push_back({BatchFor(mesh, &material, true), d});
    }
  }
  Finish();
}

void RenderQueue::Finish() {
  // Lay the instances out batch after batch (a counting sort keeps it linear).
  for (DrawBatch& b : batches_) b.count = 0;
  for (const Entry& e : entries_) ++batches_[e.batch].count;
  uint32_t offset = 0;
  for (DrawBatch& b : batches_) {
    b.first = offset;
    offset += b.count;
    // The count restarts at zero to serve as the write cursor below. Counts of 2, 1 and 3 give
    // first values 0, 2 and 3, and each count ends at its full number again.
    b.count = 0;
  }
  instances_.resize(entries_.size());
  for (const Entry& e : entries_) {
    DrawBatch& b = batches_[e.batch];
    instances_[b.first + b.count++] = e.data;
  }
  order_.resize(batches_.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::sort(order_.begin(), order_.end(), [this](uint32_t ia, uint32_t ib) {
    const DrawBatch& a = batches_[ia];
    const DrawBatch& b = batches_[ib];
    const bool ta = a.material->blend != BlendMode::Opaque;
    const bool tb = b.material->blend != BlendMode::Opaque;
    if (ta != tb) return !ta;
    // Only whole batches are ordered by depth; the instances inside one keep the order in which
    // the renderers were walked.
    if (ta) return a.depth > b.depth;
    if (a.material->shader != b.material->shader) return a.material->shader < b.material->shader;
    // std::sort is not stable, so the index as last key keeps opaque batches of one shader in the
    // order they were found.
    return ia < ib;
  });
  sorted_.resize(batches_.size());
  // Each batch takes its first and count along, so instances_ needs no reordering.
  for (size_t i = 0; i < order_.size(); ++i) sorted_[i] = batches_[order_[i]];
  batches_.swap(sorted_);
  lastBatch_ = 0;
}

}  // namespace rs
