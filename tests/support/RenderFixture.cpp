/*
 * Gives each test a new engine with a camera and a sun, plus helpers that add renderers and
 * materials. The render settings are global, so they are reset on both sides of a test.
 */
#include "support/RenderFixture.h"

#include "platform/render/RenderAssets.h"

namespace rs::test {

RenderFixture::RenderFixture() {
  RenderSettings::Reset();
  engine_ = std::make_unique<Engine>();
  SceneObject* cam = GetScene().CreateObject("Main Camera");
  cam->SetPosition({0, 2, -10});
  camera_ = cam->AddComponent<Camera>();
  SceneObject* sun = GetScene().CreateObject("Sun");
  sun->SetEulerAngles({50, 30, 0});
  sun_ = sun->AddComponent<Light>();
}

RenderFixture::~RenderFixture() {
  // Materials are declared after the engine and would be destroyed first; resetting the engine
  // here ends the renderers while their materials still exist.
  engine_.reset();
  RenderSettings::Reset();
}

MeshRenderer* RenderFixture::AddRenderer(const std::string& spec, const Vec3& position, const Material* material) {
  SceneObject* o = GetScene().CreateObject(spec);
  o->SetPosition(position);
  auto* r = o->AddComponent<MeshRenderer>();
  std::string error;
  r->SetMesh(RenderAssets::FindMesh(spec, error));
  EXPECT_NE(r->GetMesh(), nullptr) << error;
  if (material != nullptr) r->SetSharedMaterial(material);
  return r;
}

Material* RenderFixture::MakeMaterial(const ColorRGBA& color, ShaderKind shader) {
  auto m = std::make_unique<Material>();
  m->color = color;
  m->shader = shader;
  // The vector holds pointers, so its growth never moves a material and those returned earlier
  // stay valid.
  materials_.push_back(std::move(m));
  return materials_.back().get();
}

}  // namespace rs::test
