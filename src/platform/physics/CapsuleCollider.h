#pragma once
#include "platform/physics/Collider.h"

namespace rs {

/// A cylinder with half-sphere caps along `direction`: `height` from end to end, caps included.
/// A height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
  RS_COMPONENT(CapsuleCollider)

 public:
  static void Describe(Fields<CapsuleCollider>& f);

  /// World units before scale; greater than 0.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  /// World units before scale, end to end.
  float Height() const { return height_; }
  void SetHeight(float height);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

  ColliderGeometry Geometry() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace rs
