/*
 * Builds a 3D backdrop: sky and ambient light, a sun, a camera, a banded track with rails, three
 * items and a ball. Build changes the global RenderSettings first and then fills the scene through
 * AddPiece. The first mesh that cannot be found ends the build with false and the error from
 * FindMesh, while the settings and the objects made so far remain. Without ROLLSTACK_HAS_RENDER,
 * Build is a stub.
 */
#include "platform/shell/DemoStage.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#ifdef ROLLSTACK_HAS_RENDER
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Skybox.h"
#endif

namespace rs {

#ifdef ROLLSTACK_HAS_RENDER
namespace {

struct Look {
  ColorRGBA color;
  float smoothness = 0.4f;
  float rim = 0.3f;
};

MeshRenderer* AddPiece(Scene& scene, const char* name, const std::string& spec, const Vec3& position, const Look& look,
                       std::string& error) {
  // The mesh is looked up before the object is created, so a failed lookup adds no empty object to
  // the scene.
  const Mesh* mesh = RenderAssets::FindMesh(spec, error);
  if (mesh == nullptr) return nullptr;
  SceneObject* object = scene.CreateObject(name);
  object->SetPosition(position);
  auto* renderer = object->AddComponent<MeshRenderer>();
  renderer->SetMesh(mesh);
  Material& material = renderer->GetMaterial();
  material.color = look.color;
  material.smoothness = look.smoothness;
  material.rim = look.rim;
  return renderer;
}

const Skybox& DemoSky() {
  // Static because Build passes its address to RenderSettings, and the sky has to outlive that
  // call.
  static const Skybox sky = [] {
    Skybox s;
    s.name = "demo";
    s.topColor = DemoStage::kSkyTop;
    s.horizonColor = DemoStage::kSkyHorizon;
    s.bottomColor = DemoStage::kSkyBottom;
    s.topExponent = 0.7f;
    s.bottomExponent = 0.6f;
    return s;
  }();
  return sky;
}

bool BuildTrack(Scene& scene, std::string& error) {
  // Alternating pink and violet pieces, as the game colours a track in bands.
  const Look pink{ColorRGBA{1.0f, 0.30f, 0.58f, 1.0f}, 0.2f, 0.25f};
  const Look violet{ColorRGBA{0.62f, 0.40f, 1.0f, 1.0f}, 0.2f, 0.25f};
  const Look rail{ColorRGBA{0.97f, 0.97f, 1.0f, 1.0f}, 0.3f, 0.2f};
  constexpr float kPiece = 8.0f;
  for (int i = 0; i < 6; ++i) {
    // The half step gives piece centres: 0 for the first, which spans -4 to 4, and 40 for the
    // last, which ends at 44. Pieces meet without gaps only while kPiece equals the z=8 written in
    // both box specs.
    const float z = -4.0f + kPiece * (static_cast<float>(i) + 0.5f);
    if (AddPiece(scene, "Track", "box:x=3.4,y=0.5,z=8", {0, 0, z}, i % 2 == 0 ? pink : violet, error) == nullptr) return false;
    // With boxes centred on their position, a rail spans 1.71 to 1.89 sideways, just clear of the
    // track's edge at 1.7, and its underside is level with the track's top at 0.25.
    for (float side : {-1.8f, 1.8f}) {
      if (AddPiece(scene, "Rail", "box:x=0.18,y=0.3,z=8", {side, 0.4f, z}, rail, error) == nullptr) return false;
    }
  }
  // Items waiting to be stacked on the ball, further down the track.
  const Look items[] = {{ColorRGBA{1.0f, 0.82f, 0.12f, 1.0f}, 0.5f, 0.3f},
                        {ColorRGBA{0.20f, 0.78f, 0.35f, 1.0f}, 0.5f, 0.3f},
                        {ColorRGBA{0.24f, 0.55f, 1.0f, 1.0f}, 0.5f, 0.3f}};
  // Paired with `items` by index, so both arrays need the same length as the loop. A height of 0.6
  // less half the 0.7 size rests each item at 0.25, the top of the track.
  const Vec3 spots[] = {{-0.8f, 0.6f, 7.0f}, {0.9f, 0.6f, 11.0f}, {0.0f, 0.6f, 15.0f}};
  for (int i = 0; i < 3; ++i) {
    if (AddPiece(scene, "Item", "roundedBox:size=0.7,radius=0.12", spots[i], items[i], error) == nullptr) return false;
  }
  return true;
}

}  // namespace

bool DemoStage::Build(Scene& scene, std::string& error) {
  RenderSettings::SetSkybox(&DemoSky());
  RenderSettings::SetAmbientMode(AmbientMode::Skybox);
  RenderSettings::SetAmbientIntensity(0.85f);
  // Called last so that the sky, the ambient mode and the intensity are already in place.
  RenderSettings::DynamicGIUpdate();

  SceneObject* sun = scene.CreateObject("Sun");
  sun->SetEulerAngles({48, -35, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = ColorRGBA{1.0f, 0.96f, 0.88f, 1.0f};
  light->intensity = 1.1f;

  SceneObject* camera = scene.CreateObject("Main Camera");
  // The aim drops 3.6 over a run of 20.4 along z, about 10 degrees below level. Moving the camera
  // without its target changes that tilt.
  camera->SetPosition({0.0f, 3.6f, -7.0f});
  // Tipped down just enough that the sky fills the top third, as the game frames its track.
  camera->LookAt({0.0f, 0.0f, 13.4f});
  camera->AddComponent<Camera>()->fieldOfView = 60.0f;

  if (!BuildTrack(scene, error)) return false;
  const Look ball{ColorRGBA{1.0f, 0.25f, 0.30f, 1.0f}, 0.8f, 0.45f};
  // The radius is written into the spec from kBallRadius, so the mesh follows the constant.
  const std::string sphere = "sphere:radius=" + std::to_string(kBallRadius) + ",segments=48";
  return AddPiece(scene, "Ball", sphere, {kBallX, kBallY, kBallZ}, ball, error) != nullptr;
}
#else
// Fails without touching the scene or the error text, so a caller gets no message from this build.
bool DemoStage::Build(Scene&, std::string&) { return false; }
#endif

}  // namespace rs
