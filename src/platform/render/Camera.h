#pragma once
#include "platform/render/ActiveList.h"
#include "platform/scene/Component.h"

namespace rs {

/// What a camera shows where nothing is drawn.
enum class CameraClear { Skybox, SolidColor };
template <>
struct EnumNames<CameraClear> {
  static constexpr const char* kName = "camera clear mode";
  static constexpr std::pair<const char*, CameraClear> values[] = {
      {"skybox", CameraClear::Skybox}, {"solidColor", CameraClear::SolidColor}};
};

/// A perspective camera looking along its object's forward axis (+Z). The scene's main camera
/// is the one on the object named "Main Camera".
class Camera : public Component {
  RS_COMPONENT(Camera)

 public:
  static void Describe(Fields<Camera>& f);

  /// Vertical field of view, degrees.
  float fieldOfView = 60.0f;
  /// Clip distances, world units.
  float nearClip = 0.3f;
  float farClip = 500.0f;
  CameraClear clearMode = CameraClear::Skybox;
  /// Shown where no skybox is drawn (solid colour mode, or no skybox set).
  ColorRGBA backgroundColor = ColorRGBA::White();

  /// The camera on "Main Camera" when there is one, else the first active camera; or nullptr.
  static Camera* Main();

  /// World to view space in GL's convention (looking down -Z).
  Mat4 ViewMatrix() const;
  /// View to clip space for width / height `aspect`.
  Mat4 ProjectionMatrix(float aspect) const;
  /// Screen pixels (origin bottom-left) and depth along the view (world units) of a world point,
  /// for a screen of the given size. z is negative behind the camera.
  Vec3 WorldToScreenPoint(const Vec3& world, float screenWidth, float screenHeight) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  ActiveSlot slot_;
};

}  // namespace rs
