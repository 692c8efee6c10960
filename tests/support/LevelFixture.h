#pragma once
// A headless engine with tweens, a GameManager that never starts up (its object stays inactive,
// so only its data is used), a level root with a LevelController, a sun, a main camera, and
// helpers that build track pieces and colour schemes in code.

#include "game/GameManager.h"
#include "level/LevelController.h"
#include "level/TrackPartController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rs::test {

class LevelFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  LevelFixture() {
    RenderSettings::Reset();
    engine_.AddSystem(&tweens_);
    Scene& scene = engine_.GetScene();
    SceneObject* host = scene.CreateObject("GameManager");
    host->SetActive(false);
    game_ = host->AddComponent<GameManager>();
    level_ = scene.CreateObject("Level")->AddComponent<LevelController>();
    level_->gameManager = game_;
    sun_ = scene.CreateObject("Sun")->AddComponent<Light>();
    camera_ = scene.CreateObject("Main Camera")->AddComponent<Camera>();
  }
  ~LevelFixture() override {
    engine_.RemoveSystem(&tweens_);
    RenderSettings::Reset();
  }

  void Seconds(double seconds) { engine_.RunFrames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

  /// A shared material of `color`, owned by the fixture.
  const Material* MakeMaterial(const ColorRGBA& color) {
    materials_.push_back(std::make_unique<Material>());
    materials_.back()->color = color;
    return materials_.back().get();
  }
  TrackColorScheme MakeScheme(const ColorRGBA& track, const ColorRGBA& rail, const ColorRGBA& special,
                              bool inCycle = true) {
    TrackColorScheme s;
    s.trackMaterial.value = MakeMaterial(track);
    s.railMaterial.value = MakeMaterial(rail);
    s.specialMaterial.value = MakeMaterial(special);
    s.includeInProgressionCycle = inCycle;
    return s;
  }

  /// A piece under the level with `platforms`, `rails` and `specials` renderers on child objects;
  /// the piece knows the level but wears no scheme yet.
  TrackPartController& MakePart(const std::string& name, int platforms, int rails, int specials) {
    SceneObject* root = engine_.GetScene().CreateObject(name, &level_->Owner());
    auto* part = root->AddComponent<TrackPartController>();
    const auto add = [&](std::vector<Ref<MeshRenderer>>& group, int count, const char* kind) {
      for (int i = 0; i < count; ++i) {
        SceneObject* o = engine_.GetScene().CreateObject(kind + std::to_string(i), root);
        group.emplace_back(o->AddComponent<MeshRenderer>());
      }
    };
    add(part->mainPlatformMeshes, platforms, "platform");
    add(part->railMeshes, rails, "rail");
    add(part->specialMeshes, specials, "special");
    part->level = level_;
    level_->trackPartList.emplace_back(part);
    return *part;
  }

  /// Every renderer of a piece, surface first, then rails, then details.
  static std::vector<MeshRenderer*> Renderers(const TrackPartController& part) {
    std::vector<MeshRenderer*> out;
    for (const auto* group : {&part.mainPlatformMeshes, &part.railMeshes, &part.specialMeshes}) {
      for (const Ref<MeshRenderer>& r : *group) {
        if (r) out.push_back(r.Get());
      }
    }
    return out;
  }

  Engine engine_;
  TweenSystem tweens_;
  GameManager* game_ = nullptr;
  LevelController* level_ = nullptr;
  Light* sun_ = nullptr;
  Camera* camera_ = nullptr;
  std::vector<std::unique_ptr<Material>> materials_;
};

inline void ExpectColorNear(const ColorRGBA& actual, const ColorRGBA& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

}  // namespace rs::test
