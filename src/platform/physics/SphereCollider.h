#pragma once
#include "platform/physics/Collider.h"

namespace rs {

/// A ball of `radius` around the centre. Under a non-uniform scale the largest axis scales it.
class SphereCollider final : public Collider {
  RS_COMPONENT(SphereCollider)

 public:
  static void Describe(Fields<SphereCollider>& f);

  /// World units before scale; greater than 0.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderGeometry Geometry() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace rs
