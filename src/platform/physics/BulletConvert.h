#pragma once
// Internal to the physics module: conversions between the engine's maths types and Bullet's.

#include "platform/core/Math.h"

#include <LinearMath/btTransform.h>

namespace rs::detail {

inline btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vec3 ToVec(const btVector3& v) { return Vec3{v.x(), v.y(), v.z()}; }
inline Quat ToQuat(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

}  // namespace rs::detail
