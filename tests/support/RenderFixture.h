#pragma once
// A headless engine with a main camera and a sun, for the render tests.

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rs::test {

class RenderFixture : public ::testing::Test {
 protected:
  RenderFixture();
  ~RenderFixture() override;

  Scene& GetScene() { return engine_->GetScene(); }
  Engine& GetEngine() { return *engine_; }
  /// A renderer of library mesh `spec` at `position`, with library material `material` (or none).
  MeshRenderer* AddRenderer(const std::string& spec, const Vec3& position, const Material* material = nullptr);
  /// A material made in code, owned by the fixture.
  Material* MakeMaterial(const ColorRGBA& color, ShaderKind shader = ShaderKind::Lit);

  std::unique_ptr<Engine> engine_;
  Camera* camera_ = nullptr;
  Light* sun_ = nullptr;
  std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace rs::test
