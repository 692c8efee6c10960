/*
 * Holds the box's unscaled edge lengths, describes them as a field and copies them into the
 * geometry that shapes are built from.
 */
#include "platform/physics/BoxCollider.h"

namespace rs {

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  DescribeCommon(f);
  f.Add("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  GeometryChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
  ColliderGeometry g = BaseGeometry(ColliderGeometry::Kind::Box);
  g.size = size_;
  return g;
}

}  // namespace rs
