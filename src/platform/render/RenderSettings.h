#pragma once
#include "platform/core/Math.h"
#include "platform/render/Skybox.h"

#include <cstdint>

namespace rs {

/// Where ambient light comes from. The numbers are those the lighting sets store.
enum class AmbientMode {
  Skybox = 0,    ///< From the skybox, as captured by the last DynamicGIUpdate, times the intensity.
  Trilight = 1,  ///< Sky colour from above, equator colour from the side, ground colour from below.
  Flat = 2,      ///< One colour from every side.
};
template <>
struct EnumNames<AmbientMode> {
  static constexpr const char* kName = "ambient mode";
  static constexpr std::pair<const char*, AmbientMode> values[] = {
      {"Skybox", AmbientMode::Skybox}, {"Trilight", AmbientMode::Trilight}, {"Flat", AmbientMode::Flat}};
};

/// The ambient light the shaders get: three colours by the direction of the surface normal.
struct AmbientLight {
  ColorRGBA sky;
  ColorRGBA equator;
  ColorRGBA ground;
};

/// The global lighting state that a lighting set writes (the sun itself is the Light on "Sun";
/// a camera's background is on the Camera). Main thread; read by the renderer every frame.
class RenderSettings {
 public:
  static AmbientMode GetAmbientMode();
  static void SetAmbientMode(AmbientMode mode);
  /// Flat mode's colour.
  static ColorRGBA GetAmbientLight();
  static void SetAmbientLight(const ColorRGBA& c);
  /// Trilight mode's colours.
  static ColorRGBA GetAmbientSkyColor();
  static void SetAmbientSkyColor(const ColorRGBA& c);
  static ColorRGBA GetAmbientEquatorColor();
  static void SetAmbientEquatorColor(const ColorRGBA& c);
  static ColorRGBA GetAmbientGroundColor();
  static void SetAmbientGroundColor(const ColorRGBA& c);
  /// Multiplies the skybox's ambient light (Skybox mode; the other modes use their colours as set).
  static float GetAmbientIntensity();
  static void SetAmbientIntensity(float intensity);
  /// Multiplies the sky reflection on shiny surfaces (0 to 1 and above).
  static float GetReflectionIntensity();
  static void SetReflectionIntensity(float intensity);
  /// The sky drawn behind the scene; nullptr for none (cameras then show their background).
  /// The skybox must outlive its use (library skyboxes live for the run).
  static const Skybox* GetSkybox();
  static void SetSkybox(const Skybox* skybox);

  /// Distance fog: off by default. Density is per world unit (exponential squared fog).
  static bool GetFog();
  static void SetFog(bool enabled);
  static ColorRGBA GetFogColor();
  static void SetFogColor(const ColorRGBA& c);
  static float GetFogDensity();
  static void SetFogDensity(float density);

  /// How far from the camera the sun casts shadows, world units.
  static float GetShadowDistance();
  static void SetShadowDistance(float distance);

  /// The environment lighting refresh: captures the current skybox's light for the Skybox
  /// ambient mode and for reflections. Until it is called again, changes of the skybox change
  /// the background only.
  static void DynamicGIUpdate();
  /// The ambient light that applies now, by the mode (what the shaders get).
  static AmbientLight CurrentAmbient();
  /// The sky captured by the last refresh (reflections); nullptr-free: a default sky before any.
  static const Skybox& CapturedSky();
  /// True when a sky was captured by the last refresh.
  static bool HasCapturedSky();

  /// Back to the start-up state (a new engine, tests).
  static void Reset();
};

}  // namespace rs
