#include "level/EnvironmentLighting.h"

#include "game/EnvironmentLightingScheme.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Scene.h"

namespace rs {

namespace {

/// The component T on the active scene object `objectName`; nullptr, reported once per type
/// (every level load applies a set, and one line says it all), when there is none.
template <class T>
T* FindOnObject(Scene& scene, const char* objectName, const char* what) {
  SceneObject* object = scene.Find(objectName);
  T* found = object != nullptr ? object->GetComponent<T>() : nullptr;
  static bool reported = false;
  if (found == nullptr && !reported) {
    reported = true;
    log::warn("lighting: the scene has no \"{}\" with a {}; {} is not set", objectName, TypeOf<T>().name, what);
  }
  return found;
}

void ApplyAmbientMode(const EnvironmentLightingScheme& scheme) {
  switch (scheme.ambientMode) {
    case AmbientLightMode::Flat:
      RenderSettings::SetAmbientMode(AmbientMode::Flat);
      RenderSettings::SetAmbientLight(scheme.ambientLight);
      break;
    case AmbientLightMode::Trilight:
      RenderSettings::SetAmbientMode(AmbientMode::Trilight);
      RenderSettings::SetAmbientSkyColor(scheme.ambientSkyColor);
      RenderSettings::SetAmbientEquatorColor(scheme.ambientEquatorColor);
      RenderSettings::SetAmbientGroundColor(scheme.ambientGroundColor);
      break;
    case AmbientLightMode::Skybox:
      // The skybox mode sets no colour: the previous set's colours stay for a later mode change.
      RenderSettings::SetAmbientMode(AmbientMode::Skybox);
      break;
  }
}

}  // namespace

void ApplyEnvironmentLightingScheme(const EnvironmentLightingScheme& scheme, Scene& scene) {
  if (Light* sun = FindOnObject<Light>(scene, "Sun", "the sun colour")) sun->color = scheme.directionalLightColor;
  RenderSettings::SetAmbientIntensity(scheme.ambientIntensity);
  RenderSettings::SetReflectionIntensity(scheme.reflectionIntensity);
  RenderSettings::SetSkybox(scheme.skyBox.get());
  if (Camera* camera = FindOnObject<Camera>(scene, "Main Camera", "its background")) {
    camera->backgroundColor = scheme.cameraBackgroundColor;
  }
  ApplyAmbientMode(scheme);
  RenderSettings::DynamicGIUpdate();
}

}  // namespace rs
