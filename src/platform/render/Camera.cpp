/*
 * Keeps a list of enabled cameras and derives view and projection matrices from the owner's pose
 * and the lens fields. Main picks from the list that OnEnable adds to and OnDisable or destruction
 * removes from, and WorldToScreenPoint chains both matrices.
 */
#include "platform/render/Camera.h"

#include "platform/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rs {

namespace {
ActiveList<Camera>& Cameras() {
  static ActiveList<Camera> list;
  return list;
}
}  // namespace

void Camera::Describe(Fields<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView)
      .Add("nearClip", &Camera::nearClip)
      .Add("farClip", &Camera::farClip)
      .Add("clearMode", &Camera::clearMode)
      .Add("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* camera : Cameras().Items()) {
    if (camera->Owner().Name() == "Main Camera") return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

Mat4 Camera::ViewMatrix() const {
  // The world is left-handed with forward +Z; GL looks down -Z. Mirroring Z after the inverse
  // camera pose gives GL's eye space and keeps the picture the right way round.
  const SceneObject& o = Owner();
  // The scale is fixed at 1 so that scaling the owner does not scale the view.
  const Mat4 pose = math::Trs(o.Position(), o.Rotation(), Vec3{1.0f});
  return glm::scale(Mat4{1.0f}, Vec3{1, 1, -1}) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Keeps 0 < near < far, which the perspective division needs: near 0 and far 0 become 0.001 and
  // 0.011.
  const float nearPlane = std::max(nearClip, 0.001f);
  const float farPlane = std::max(farClip, nearPlane + 0.01f);
  return glm::perspective(fieldOfView * math::kDegToRad, std::max(aspect, 1e-3f), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, float screenWidth, float screenHeight) const {
  const Vec4 eye = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(screenWidth / std::max(screenHeight, 1.0f)) * eye;
  // Prevents a division by zero for a point in the camera's own plane; a clearly negative w,
  // behind the camera, is kept.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {(clip.x / w * 0.5f + 0.5f) * screenWidth, (clip.y / w * 0.5f + 0.5f) * screenHeight, -eye.z};
}

void Camera::OnEnable() { Cameras().Add(this, slot_); }
void Camera::OnDisable() { Cameras().Remove(slot_); }
Camera::~Camera() { Cameras().Remove(slot_); }

}  // namespace rs
