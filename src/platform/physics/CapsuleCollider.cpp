/*
 * Holds a capsule's radius, height and axis and hands them to the physics side as a
 * ColliderGeometry. Each setter stores its value and then calls GeometryChanged, so that a
 * collider already in the world is rebuilt with it.
 */
#include "platform/physics/CapsuleCollider.h"

namespace rs {

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
  DescribeCommon(f);
  f.Add("radius", &CapsuleCollider::radius_)
      .Add("height", &CapsuleCollider::height_)
      .Add("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  GeometryChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  GeometryChanged();
}

ColliderGeometry CapsuleCollider::Geometry() const {
  ColliderGeometry g = BaseGeometry(ColliderGeometry::Kind::Capsule);
  g.radius = radius_;
  g.height = height_;
  g.direction = direction_;
  return g;
}

}  // namespace rs
