/*
 * Describes a ball as the base collider's geometry plus a radius; SetRadius stores the value
 * before signalling the change, so Geometry() already returns the new one.
 */
#include "platform/physics/SphereCollider.h"

namespace rs {

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  DescribeCommon(f);
  f.Add("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
  ColliderGeometry g = BaseGeometry(ColliderGeometry::Kind::Sphere);
  g.radius = radius_;
  return g;
}

}  // namespace rs
