/*
 * Poses each rigid piece of a figure from its bone's world matrix and registers the fields that
 * describe the pieces.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/scene/SceneObject.h"

namespace rs {

void SkinnedPart::Describe(Fields<SkinnedPart>& f) {
  f.Add("bone", &SkinnedPart::bone)
      .Add("mesh", &SkinnedPart::mesh)
      .Add("offset", &SkinnedPart::offset)
      .Add("rotation", &SkinnedPart::rotation)
      .Add("scale", &SkinnedPart::scale);
}

void SkinnedMeshRenderer::Describe(Fields<SkinnedMeshRenderer>& f) {
  DescribeRenderer(f);
  f.Add("parts", &SkinnedMeshRenderer::parts);
}

// PartCount() also counts skipped pieces, so false for one index says nothing about later ones;
// the out parameters are then left untouched.
bool SkinnedMeshRenderer::Part(size_t index, const Mesh*& outMesh, Mat4& outMatrix) const {
  if (index >= parts.size()) return false;
  const SkinnedPart& part = parts[index];
  SceneObject* bone = part.bone.Get();
  if (bone == nullptr || part.mesh.value == nullptr || !bone->ActiveInHierarchy()) return false;
  outMesh = part.mesh.value;
  // The piece's own pose applies first, in bone space, and the bone's world matrix second.
  outMatrix = bone->LocalToWorldMatrix() * math::Trs(part.offset, part.rotation, part.scale);
  return true;
}

}  // namespace rs
