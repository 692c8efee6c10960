/*
 * Fits a square orthographic box for the sun's shadow map around a sphere enclosing the near slice
 * of the camera's view. The slice's corners are unprojected to world space, their mean and
 * farthest distance give the sphere, and the light's view looks at its centre. The finished
 * projection is then shifted by at most half a texel.
 */
#include "platform/render/ShadowProjection.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace rs {

ShadowProjection ShadowProjection::Fit(const Mat4& cameraView, float fieldOfView, float aspect, float nearClip,
                                       float shadowDistance, const Vec3& lightDirection, int mapSize) {
  const float farClip = std::max(shadowDistance, nearClip + 0.1f);
  const Mat4 sliceProjection = glm::perspective(fieldOfView * math::kDegToRad, aspect, nearClip, farClip);
  const Mat4 toWorld = glm::inverse(sliceProjection * cameraView);
  Vec3 corners[8];
  Vec3 center{0.0f};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the signs of x, y and z, so i = 5 gives (1, -1, 1).
    const Vec4 ndc{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f};
    const Vec4 w = toWorld * ndc;
    corners[i] = Vec3(w) / w.w;
    center += corners[i] / 8.0f;
  }
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::distance(c, center));
  // A radius in whole units keeps the texel size constant while the camera turns.
  radius = std::ceil(radius);

  const Vec3 dir = math::Normalize(lightDirection);
  // Within about 8 degrees of vertical the light is nearly parallel to the Y axis, which would
  // leave lookAt without a usable up vector, so Z replaces it.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  // The extra 60 units towards the light let casters outside the camera's slice still fall inside
  // the box.
  const float backOff = radius + 60.0f;
  const Mat4 view = glm::lookAt(center - dir * backOff, center, up);
  Mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, backOff + radius);

  // Snap the world origin to a texel so the whole map moves in texel steps.
  const float half = static_cast<float>(mapSize) * 0.5f;
  const Vec4 origin = projection * view * Vec4(0, 0, 0, 1);
  const Vec2 texel = Vec2(origin) * half;
  const Vec2 offset = (glm::round(texel) - texel) / half;
  // An orthographic projection keeps w at 1, so a change to the translation column shifts every
  // point equally: at mapSize 2048, an origin at texel 10.3 moves by -0.3 / 1024.
  projection[3][0] += offset.x;
  projection[3][1] += offset.y;

  ShadowProjection out;
  out.viewProjection = projection * view;
  out.texelWorldSize = 2.0f * radius / static_cast<float>(mapSize);
  return out;
}

}  // namespace rs
