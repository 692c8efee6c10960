#pragma once
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace rs {

/// Per-instance values the shaders read: pose and the colours and numbers of the renderer's
/// material, so renderers whose materials differ only in colour still share one draw call.
struct InstanceData {
  Mat4 model{1.0f};
  Vec4 color{1.0f};
  Vec4 emission{0.0f};
  Vec4 shade{0.0f};
  /// smoothness, metallic, rim, receives shadows (0 or 1).
  Vec4 params{0.0f};
};

/// Identical meshes drawn with one state (shader, blend, texture, sidedness): one draw call.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  /// The first material seen for this batch: its shader, blend, texture and water values apply.
  const Material* material = nullptr;
  uint32_t first = 0;  // into Instances()
  uint32_t count = 0;
  /// Distance from the camera of the nearest instance (transparent batches draw far to near).
  float depth = 0.0f;
};

/// Sorts the active renderers into instanced batches for one view: culls each drawable piece
/// against the frustum and groups pieces by mesh and material state. Keeps its buffers between
/// frames, so a steady scene builds without allocating. Needs no GL (tests use it headless).
class RenderQueue {
 public:
  /// Collects the visible pieces of every active renderer. `cameraPosition` orders transparent
  /// batches. Opaque batches come first (grouped by shader), then transparent, far to near.
  void Build(const Frustum& view, const Vec3& cameraPosition);
  /// Collects the shadow casters inside `lightVolume`, one batch per mesh (opaque, lit or
  /// unlit materials only).
  void BuildShadowCasters(const Frustum& lightVolume);

  const std::vector<DrawBatch>& Batches() const { return batches_; }
  const std::vector<InstanceData>& Instances() const { return instances_; }
  /// Pieces skipped by culling in the last build.
  size_t CulledCount() const { return culled_; }

 private:
  struct Entry {
    uint32_t batch;
    InstanceData data;
  };
  uint32_t BatchFor(const Mesh* mesh, const Material* material, bool shadowOnly);
  void Finish();

  std::vector<DrawBatch> batches_;
  std::vector<Entry> entries_;
  std::vector<InstanceData> instances_;
  std::vector<uint32_t> order_;
  std::vector<DrawBatch> sorted_;
  uint32_t lastBatch_ = 0;
  size_t culled_ = 0;
};

}  // namespace rs
