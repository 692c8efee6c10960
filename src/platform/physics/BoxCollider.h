#pragma once
#include "platform/physics/Collider.h"

namespace rs {

/// An oriented box of `size` (full edge lengths) around the centre, turned with its object.
class BoxCollider final : public Collider {
  RS_COMPONENT(BoxCollider)

 public:
  static void Describe(Fields<BoxCollider>& f);

  /// Edge lengths in world units before scale; each greater than 0.
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);

  ColliderGeometry Geometry() const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace rs
