#pragma once
#include "platform/render/ActiveList.h"
#include "platform/scene/Component.h"

namespace rs {

/// How a light's shadow looks.
enum class ShadowKind { None, Hard, Soft };
template <>
struct EnumNames<ShadowKind> {
  static constexpr const char* kName = "shadow kind";
  static constexpr std::pair<const char*, ShadowKind> values[] = {
      {"none", ShadowKind::None}, {"hard", ShadowKind::Hard}, {"soft", ShadowKind::Soft}};
};

/// A directional light: it shines along its object's forward axis (+Z), with a colour, an
/// intensity and a shadow map. The scene's sun is the light on the object named "Sun".
class Light : public Component {
  RS_COMPONENT(Light)

 public:
  static void Describe(Fields<Light>& f);

  ColorRGBA color = ColorRGBA::White();
  float intensity = 1.0f;
  ShadowKind shadows = ShadowKind::Soft;
  /// 0 (no darkening) to 1 (shadowed areas get ambient light only).
  float shadowStrength = 0.7f;

  /// Shining direction in world space (unit).
  Vec3 Direction() const;
  /// The light on "Sun" when there is one, else the first active light; nullptr if none.
  static Light* Sun();

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

 private:
  ActiveSlot slot_;
};

}  // namespace rs
