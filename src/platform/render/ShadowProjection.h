#pragma once
#include "platform/core/Math.h"

namespace rs {

/// The sun's orthographic view for the shadow map: a box around the near part of the camera's
/// view (up to the shadow distance), snapped to whole shadow-map texels so that shadows do not
/// crawl as the camera moves.
struct ShadowProjection {
  /// World to the shadow map's clip space (GL convention).
  Mat4 viewProjection{1.0f};
  /// Size of one shadow-map texel in world units.
  float texelWorldSize = 0.0f;

  /// Fits the box around the camera frustum slice between `nearClip` and `shadowDistance`.
  /// `cameraView` is the camera's view matrix, `fieldOfView` its vertical angle in degrees;
  /// `lightDirection` is the way the light travels (unit); `mapSize` in texels.
  static ShadowProjection Fit(const Mat4& cameraView, float fieldOfView, float aspect, float nearClip,
                              float shadowDistance, const Vec3& lightDirection, int mapSize);
};

}  // namespace rs
