#pragma once
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace rs {

/// One rigid piece of a jointed figure: a mesh riding on a bone with an offset.
struct SkinnedPart {
  static constexpr const char* kRecordName = "skinned part";
  static void Describe(Fields<SkinnedPart>& f);

  Ref<SceneObject> bone;
  AssetRef<Mesh> mesh;
  /// Pose of the mesh in the bone's space.
  Vec3 offset{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
};

/// Draws a jointed figure made of rigid pieces, all in this renderer's one material (so giving
/// the figure another material recolours the whole body). Pieces whose bone is gone or inactive
/// are skipped.
class SkinnedMeshRenderer : public MeshRenderer {
  RS_COMPONENT(SkinnedMeshRenderer)

 public:
  static void Describe(Fields<SkinnedMeshRenderer>& f);

  std::vector<SkinnedPart> parts;

  size_t PartCount() const override { return parts.size(); }
  bool Part(size_t index, const Mesh*& outMesh, Mat4& outMatrix) const override;
};

}  // namespace rs
