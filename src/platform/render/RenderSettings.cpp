/*
 * Keeps the global lighting values in one static State and derives the ambient light from them.
 * Setters only store, some after clamping; DynamicGIUpdate copies the current skybox and reduces
 * it to three ambient colours, and CurrentAmbient picks or scales colours by the mode. A new
 * skybox therefore reaches the captured light only through a refresh, apart from the first
 * capture, which CurrentAmbient makes itself.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

namespace rs {

namespace {

struct State {
  AmbientMode mode = AmbientMode::Skybox;
  ColorRGBA ambientLight{0.5f, 0.5f, 0.5f, 1.0f};
  ColorRGBA sky{0.6f, 0.7f, 0.9f, 1.0f};
  ColorRGBA equator{0.45f, 0.45f, 0.5f, 1.0f};
  ColorRGBA ground{0.25f, 0.22f, 0.2f, 1.0f};
  float ambientIntensity = 1.0f;
  float reflectionIntensity = 1.0f;
  const Skybox* skybox = nullptr;
  bool fog = false;
  ColorRGBA fogColor{0.8f, 0.85f, 0.95f, 1.0f};
  float fogDensity = 0.01f;
  float shadowDistance = 60.0f;
  // A copy, unlike the skybox pointer above, so later edits to that skybox do not reach the
  // captured light.
  Skybox captured;
  bool hasCaptured = false;
  AmbientLight capturedAmbient{};
};

State& S() {
  static State state;
  return state;
}

// The light a surface facing `normal` gets from a whole sky, cosine weighted, by sampling the
// gradient over the hemisphere around it.
ColorRGBA HemisphereLight(const Skybox& sky, float normalY) {
  ColorRGBA sum{0, 0, 0, 0};
  float weight = 0.0f;
  constexpr int kSteps = 16;
  for (int i = 0; i < kSteps; ++i) {
    // Samples sit at the middle of each step: i = 0 gives t = 0.03125, about 2.8 degrees, and i =
    // 15 about 87.2. Neither end is hit, so every weight is above zero.
    const float t = (static_cast<float>(i) + 0.5f) / kSteps;  // elevation above the surface
    const float elevation = t * 0.5f * math::kPi;
    // The sine is the cosine law for light arriving at this elevation; the cosine is the size of
    // the ring of sky there, which shrinks towards the normal.
    const float w = std::sin(elevation) * std::cos(elevation);
    // Halfway between the normal and the horizon of the surface, in both vertical directions.
    const float y = normalY * std::sin(elevation);
    // For an upward normal at 30 degrees, y is 0.5 and up about 0.433, so the sky is read at
    // heights 0.933 and 0.067. For a sideways normal y is 0 and the two reads mirror each other
    // about the horizon.
    const float up = std::cos(elevation) * 0.5f;
    sum = sum + (sky.Gradient({0, y + up, 0}) + sky.Gradient({0, y - up, 0})) * (0.5f * w);
    weight += w;
  }
  // Dividing by the summed weights makes a sky of one colour come back as that colour.
  ColorRGBA c = sum * (1.0f / weight);
  c.a = 1.0f;
  return c;
}

}  // namespace

AmbientMode RenderSettings::GetAmbientMode() { return S().mode; }
void RenderSettings::SetAmbientMode(AmbientMode mode) { S().mode = mode; }
ColorRGBA RenderSettings::GetAmbientLight() { return S().ambientLight; }
void RenderSettings::SetAmbientLight(const ColorRGBA& c) { S().ambientLight = c; }
ColorRGBA RenderSettings::GetAmbientSkyColor() { return S().sky; }
void RenderSettings::SetAmbientSkyColor(const ColorRGBA& c) { S().sky = c; }
ColorRGBA RenderSettings::GetAmbientEquatorColor() { return S().equator; }
void RenderSettings::SetAmbientEquatorColor(const ColorRGBA& c) { S().equator = c; }
ColorRGBA RenderSettings::GetAmbientGroundColor() { return S().ground; }
void RenderSettings::SetAmbientGroundColor(const ColorRGBA& c) { S().ground = c; }
float RenderSettings::GetAmbientIntensity() { return S().ambientIntensity; }
// Negative values become 0, as for the other intensity and the fog density; the shadow distance
// stops at 1 instead.
void RenderSettings::SetAmbientIntensity(float intensity) { S().ambientIntensity = std::max(0.0f, intensity); }
float RenderSettings::GetReflectionIntensity() { return S().reflectionIntensity; }
void RenderSettings::SetReflectionIntensity(float intensity) { S().reflectionIntensity = std::max(0.0f, intensity); }
const Skybox* RenderSettings::GetSkybox() { return S().skybox; }
void RenderSettings::SetSkybox(const Skybox* skybox) { S().skybox = skybox; }
bool RenderSettings::GetFog() { return S().fog; }
void RenderSettings::SetFog(bool enabled) { S().fog = enabled; }
ColorRGBA RenderSettings::GetFogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(const ColorRGBA& c) { S().fogColor = c; }
float RenderSettings::GetFogDensity() { return S().fogDensity; }
void RenderSettings::SetFogDensity(float density) { S().fogDensity = std::max(0.0f, density); }
float RenderSettings::GetShadowDistance() { return S().shadowDistance; }
void RenderSettings::SetShadowDistance(float distance) { S().shadowDistance = std::max(1.0f, distance); }

// Without a skybox this drops the earlier capture and leaves a default sky in its place. The
// normals 1, 0 and -1 fill sky, equator and ground in the order of AmbientLight's fields.
void RenderSettings::DynamicGIUpdate() {
  State& s = S();
  s.hasCaptured = s.skybox != nullptr;
  s.captured = s.skybox != nullptr ? *s.skybox : Skybox{};
  s.capturedAmbient = {HemisphereLight(s.captured, 1.0f), HemisphereLight(s.captured, 0.0f),
                       HemisphereLight(s.captured, -1.0f)};
}

AmbientLight RenderSettings::CurrentAmbient() {
  State& s = S();
  switch (s.mode) {
    case AmbientMode::Flat:
      return {s.ambientLight, s.ambientLight, s.ambientLight};
    case AmbientMode::Trilight:
      return {s.sky, s.equator, s.ground};
    case AmbientMode::Skybox:
      break;
  }
  if (!s.hasCaptured && s.skybox != nullptr) DynamicGIUpdate();
  // The intensity is applied on reading and not stored in the capture, so changing it needs no
  // refresh.
  const float k = s.ambientIntensity;
  const AmbientLight& a = s.capturedAmbient;
  if (!s.hasCaptured) {
    // No sky was ever captured: a skybox-lit scene without a sky gets the trilight colours.
    return {s.sky * k, s.equator * k, s.ground * k};
  }
  return {a.sky * k, a.equator * k, a.ground * k};
}

const Skybox& RenderSettings::CapturedSky() { return S().captured; }
bool RenderSettings::HasCapturedSky() { return S().hasCaptured; }

// Assigns into the same static object, so a reference from CapturedSky stays valid but then reads
// the default sky.
void RenderSettings::Reset() { S() = State{}; }

}  // namespace rs
